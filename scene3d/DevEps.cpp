// The EPS device class ("EPS"). Until the class is part of the
// library its class pointer is null: no device is created for an EPS file.
#include "Dev.h"

namespace zelv {

DevClass devEpsClass = nullptr;

}  // namespace zelv
