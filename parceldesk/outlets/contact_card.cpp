/*
 * Builds an outlet's contact card by putting each record value after its label; the values are
 * used as they stand, with no trimming or checks.
 */
#include "contact_card.h"

namespace outlets {

ContactCard ContactCardFor(const OutletRecord& outlet) {
  return {outlet.name, u"地区：" + outlet.xzqFullName, u"地址：" + outlet.address,
          u"电话：" + outlet.tel,
          u"可派送范围：" + outlet.workArea + u"\r\n不派送范围：" + outlet.refuseArea};
}

}  // namespace outlets
