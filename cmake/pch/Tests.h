// The same for the test programs, with GoogleTest.
#pragma once
#include "Libraries.h"

#include <gtest/gtest.h>
