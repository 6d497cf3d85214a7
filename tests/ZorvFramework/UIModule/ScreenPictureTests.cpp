#include "UIFixture.h"
