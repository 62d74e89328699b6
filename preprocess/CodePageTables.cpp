#include "preprocess/CodePageTables.h"
