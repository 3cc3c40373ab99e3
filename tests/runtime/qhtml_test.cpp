#include "support/xtest.h"
