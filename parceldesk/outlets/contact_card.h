#pragma once
// The texts of an outlet's contact card.
#include <string>

#include "outlet_record.h"

namespace outlets {

struct ContactCard {
  std::u16string name;       // outlet name line
  std::u16string region;     // "地区：" and the region
  std::u16string address;    // "地址：" and the address
  std::u16string telephone;  // "电话：" and the telephone text as the service wrote it
  std::u16string areas;      // delivery area, CR LF, no-delivery area, each labelled
};

ContactCard ContactCardFor(const OutletRecord& outlet);

}  // namespace outlets
