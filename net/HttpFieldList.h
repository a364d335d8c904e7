#pragma once

// An ordered list of (name, value) text pairs: query parameters, form fields
// and header lines alike. The order is the order on the wire.

#include "core/String.h"

#include <vector>

struct HttpField {
    String name;
    String value;
};

typedef std::vector<HttpField> HttpFieldList;
