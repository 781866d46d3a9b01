#pragma once
// The screen a conversion converts for (ConversionScreen) is part of the public interface.

#include "velmara/convert.h"
