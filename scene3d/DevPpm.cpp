// The PPM image device class ("ppm"). Until the class is part of the
// library its class pointer is null: no device is created for a PPM file.
#include "Dev.h"

namespace zelv {

DevClass devPpmClass = nullptr;

}  // namespace zelv
