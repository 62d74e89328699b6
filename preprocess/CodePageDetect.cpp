#include "preprocess/CodePageDetect.h"
