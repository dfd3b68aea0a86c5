// An empty bank for the generator's own copy of the drawing code: the previews draw with the
// show's pipeline but never read the bank, which the generator is still making.
#include "fx2d/bank.h"

#define BANK_ONE(name) const BankAsset name = {};
#define BANK_ARRAY(name, count) const BankAsset name[count] = {};
#include "fx2d/banklist.def"
