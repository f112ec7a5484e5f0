// The arcade run from the boot, shared with the battle tests.
#include "tests/battle/arcade_fixture.cpp"
