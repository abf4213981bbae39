/*
 * Pages of the function key sheet: each constructor copies its part of the FunctionKeyModel, the
 * data exchange moves that copy to and from the controls, and OnApply writes it back with SetBank
 * or SetKeyMode, then runs the applied callback before the base's OnApply.
 */
#include "win/input/function_key_pages.h"

#include "res/resource.h"

CPropertyFuncKey::CPropertyFuncKey(tarvo::KeyBank bank, tarvo::FunctionKeyModel& model,
                                   std::function<void()> applied)
    : PropertyPage(IDD_PROP_FUNC_KEY),
      m_nBank(bank),
      m_model(model),
      m_applied(std::move(applied)),
      m_strCaption(model.Captions(bank)),
      m_strText(model.Texts(bank)) {}

void CPropertyFuncKey::DoDataExchange(tarvo::win::DataExchange& dx) {
  // The control ids of the captions and of the texts each run on from the first, one per key.
  for (int key = 0; key < tarvo::kFunctionKeyCount; ++key) {
    dx.Text(IDC_FKEY_CAPTION1 + key, m_strCaption[key]);
    dx.Text(IDC_FKEY_TEXT1 + key, m_strText[key]);
  }
}

bool CPropertyFuncKey::OnApply() {
  // A page never shown has nothing to read; its copy is still what the model holds.
  if (m_hWnd && !UpdateData(true)) return false;
  m_model.SetBank(m_nBank, m_strCaption, m_strText);
  if (m_applied) m_applied();
  return PropertyPage::OnApply();
}

CPropertyFuncKeyView::CPropertyFuncKeyView(tarvo::FunctionKeyModel& model,
                                           std::function<void()> applied)
    : PropertyPage(IDD_PROP_FUNC_KEY_VIEW),
      m_model(model),
      m_applied(std::move(applied)),
      m_nKeyMode(model.KeyMode() == 0 || model.KeyMode() == 1 ? model.KeyMode() : 2) {}

void CPropertyFuncKeyView::DoDataExchange(tarvo::win::DataExchange& dx) {
  dx.Radio(IDC_FKEY_COUNT8, 3, m_nKeyMode);
}

bool CPropertyFuncKeyView::OnApply() {
  if (m_hWnd && !UpdateData(true)) return false;
  // A negative mode is never written to the model.
  if (m_nKeyMode >= 0) m_model.SetKeyMode(m_nKeyMode);
  if (m_applied) m_applied();
  return PropertyPage::OnApply();
}
