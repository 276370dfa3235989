#pragma once

#include "bottom/Bottom.h"
#include "right/Right.h"
