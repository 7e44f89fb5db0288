#pragma once

#include "controls/fieldspec.h"

// Text of up to 40 characters: the supplier's short name and contact.
class CHAR40 : public FieldSpec {
public:
    CHAR40() : FieldSpec('C', 40, 0) {}
};
