#include "common/build_info.h"
