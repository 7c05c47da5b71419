// Picks in the company list and the outlet list. Both lists also carry the candidate
// couriers of a tracking query; while tracking results are on show a pick queries that
// courier for the number in the search box.
#include "app_form.h"

namespace parceldesk {

void AppForm::Combo1_Click() {
  if (TrackingMode) {
    const long index = Combo1.ListIndex();
    if (index >= 0) GetWUliu(Combo1.List(index), OrderSearchText.Text());
  }
}

void AppForm::List1_Click() {
  if (TrackingMode) {
    const long index = List1.ListIndex();
    if (index >= 0) GetWUliu(List1.List(index), OrderSearchText.Text());
  }
}

}  // namespace parceldesk
