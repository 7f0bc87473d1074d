#pragma once
// Tables whose records vwdata can print field by field.

#include "vwdata/Command.h"

class CDataBaseIndex;

namespace vwdata {

// Prints every record of the table by its fields when the (lower-case) file
// name has a known layout; false, printing nothing, otherwise.
bool printTableFields(const std::string& fileName, const CDataBaseIndex& index);

} // namespace vwdata
