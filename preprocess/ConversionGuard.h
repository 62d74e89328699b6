#pragma once

#include "preprocess/ByteConversion.h"

namespace lexmeld {

class FileReader;

/// With `options.guardConversion` and a code page conversion, throws CodePageMismatch when the text
/// of `source`, as the steps before the conversion leave it, clearly reads as another code page than
/// the one converted from (see ReadsAsAnother); an ASCII text, or one with too few letters to tell,
/// passes. Reads only a sample of the file (see SampleOf), at its offsets, so that read() goes on
/// from where it was. Throws lexmeld::Error on a read error.
void GuardConversion(FileReader& source, const PreprocessOptions& options);

}  // namespace lexmeld
