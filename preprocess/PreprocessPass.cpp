#include "preprocess/PreprocessPass.h"
