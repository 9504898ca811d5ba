#pragma once

#include "device/link.h"
