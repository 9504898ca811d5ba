#pragma once

#include "model/settings.h"
