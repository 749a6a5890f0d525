#pragma once

// Oskelle's rule reader, for a service's micro-blog information. Every call
// yields a new reader; raises when Oskelle is not loaded, when its export is
// missing or when the object is not a rule reader.

#include "VeyBlogRuleIntf.h"

void GetBlogRule(IPtr<IVeyBlogRule>& result);
