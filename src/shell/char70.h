#pragma once

#include "controls/fieldspec.h"

// Text of up to 70 characters: the edits of the general-data window and the supplier name.
class CHAR70 : public FieldSpec {
public:
    CHAR70() : FieldSpec('C', 70, 0) {}
};
