// The operator password helper lives with the member one in common/Password.h.
#pragma once
#include "common/Password.h"
