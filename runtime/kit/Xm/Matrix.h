/* The matrix widget under the name generated programs include: the Xbae
   matrix of the system. */
#ifndef QUON_KIT_XM_MATRIX_H
#define QUON_KIT_XM_MATRIX_H
#include <Xbae/Matrix.h>
#endif
