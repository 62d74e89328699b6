#include "combine/LineBuffer.h"
