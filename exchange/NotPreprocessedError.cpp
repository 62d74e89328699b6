/*
 * Builds the error text for a continued line, naming the line above as line - 1.
 */
#include "exchange/NotPreprocessedError.h"

namespace lexmeld {

// The base class is initialized first, so name is read before it is moved.
NotPreprocessedError::NotPreprocessedError(std::string name, std::size_t line)
    : Error(name + ":" + std::to_string(line) +
            ": the line starts with a blank after CR LF, so preprocessing joins it to line " +
            std::to_string(line - 1) + "; preprocess the file first: lexmeld-cli preprocess " + name),
      m_name(std::move(name)),
      m_line(line) {}

}  // namespace lexmeld
