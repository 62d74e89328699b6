#include "preprocess/ByteConversion.h"
