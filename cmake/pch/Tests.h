// The same for the test programs, with GoogleTest, which every test file reads.
#pragma once
#include "Libraries.h"

#include <gtest/gtest.h>
