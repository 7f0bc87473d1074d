#pragma once

// Empties the script host's constant list, then appends the script constants
// and the terminating entry (null name, value -1). Nothing without a host.
void registerScriptConstants();
