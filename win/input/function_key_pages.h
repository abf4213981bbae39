// The pages of the function key sheet: one per bank with the twelve captions and texts, and the
// page of the key count. Each edits a copy and writes it into the bar's model when applied; the
// controls its data exchange binds mark it modified.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/input/function_keys.h"
#include "win/framework/property_sheet.h"

class CPropertyFuncKey : public tarvo::win::PropertyPage {
 public:
  // applied: the bar shows the new captions.
  CPropertyFuncKey(tarvo::KeyBank bank, tarvo::FunctionKeyModel& model,
                   std::function<void()> applied);

 protected:
  void DoDataExchange(tarvo::win::DataExchange& dx) override;
  bool OnApply() override;

 private:
  tarvo::KeyBank m_nBank;
  tarvo::FunctionKeyModel& m_model;
  std::function<void()> m_applied;
  std::array<std::string, tarvo::kFunctionKeyCount> m_strCaption;
  std::array<std::string, tarvo::kFunctionKeyCount> m_strText;
};

class CPropertyFuncKeyView : public tarvo::win::PropertyPage {
 public:
  CPropertyFuncKeyView(tarvo::FunctionKeyModel& model, std::function<void()> applied);

 protected:
  void DoDataExchange(tarvo::win::DataExchange& dx) override;
  bool OnApply() override;

 private:
  tarvo::FunctionKeyModel& m_model;
  std::function<void()> m_applied;
  int m_nKeyMode;
};
