#include "outlet_record.h"

#include "answer_limits.h"
#include "answer_pieces.h"
#include "strip_tags.h"
#include "text_between.h"

namespace outlets {
namespace {

OutletRecord ReadOutlet(std::u16string_view piece) {
  // The areas are cut before the tags go, so markup inside them cannot hide their end;
  // the other values come from the piece without tags.
  const std::u16string q = StripTags(piece);
  OutletRecord record;
  record.id = net::TextBetween(q, u"id\":", u",\"");
  // The piece starts inside the "address" key, so its first string value is the address.
  record.address = Shown(net::TextBetween(q, u"\":\"", u"\",\""));
  record.name = Shown(net::TextBetween(q, u"name\":\"", u"\",\""));
  record.workArea = StripTags(net::TextBetween(piece, u"workArea\":\"", u"\",\""));
  record.url = net::TextBetween(q, u"\"url\":", u",\"");
  record.xzqFullName = Shown(net::TextBetween(q, u"xzqFullName\":\"", u"\",\""));
  record.refuseArea = StripTags(net::TextBetween(piece, u"refuseArea\":\"", u"\",\""));
  record.tel = Shown(net::TextBetween(q, u"tel\":\"", u"\",\""));
  return record;
}

}  // namespace

std::vector<OutletRecord> Outlets(std::u16string_view answer) {
  const std::u16string list = net::TextBetween(answer, u"netList\":[", u"");
  std::vector<OutletRecord> records;
  for (const auto piece : PiecesAfter(list, u"address", net::kMostListEntries)) {
    records.push_back(ReadOutlet(piece));
  }
  return records;
}

}  // namespace outlets
