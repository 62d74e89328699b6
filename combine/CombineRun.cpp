#include "combine/CombineRun.h"
