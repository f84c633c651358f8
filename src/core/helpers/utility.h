#pragma once
// The global helpers in one include: logging, text, map and maths helpers, deep copy and Sleep.
#include "core/helpers/clamp.h"
#include "core/helpers/deep_copy.h"
#include "core/helpers/sleep.h"
#include "core/helpers/table_ops.h"
#include "core/helpers/table_text.h"
#include "core/helpers/text.h"
#include "core/logging.h"
