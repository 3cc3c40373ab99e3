// The X window device class ("X11R4/5"). Until the class is part of the
// library its class pointer is null: no device is created for an X window.
#include "Dev.h"

namespace zelv {

DevClass devXwClass = nullptr;

}  // namespace zelv
