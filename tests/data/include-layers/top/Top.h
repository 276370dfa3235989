#pragma once

#include "bottom/Bottom.h"
#include "left/Left.h"
