#pragma once
#include "tests/common/startup_fixture.h"
