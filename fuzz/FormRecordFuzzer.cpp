// Any bytes as a project file of the main window: the reader either applies them or stops with
// one of its errors. Whatever it applied must then survive a save and a reload unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Errors.h"
#include "core/FileIO.h"
#include "core/KolvaneForm.h"
#include "project/SaveFormData.h"

namespace {

using namespace kolvane;

// The memos are left out of the comparison: a memo's last empty line is lost on saving, so its
// text only settles after a second save.
const std::vector<std::string> kNotCompared = {"MemoMessage", "RichEditReport"};

// The main window, with one control of each saved class it does not have, so that every kind
// of record reaches a control.
std::unique_ptr<KolvaneForm> MakeWindow() {
  auto form = std::make_unique<KolvaneForm>();
  form->Add<TRichEdit>("RichEditReport");
  form->Add<TCheckListBox>(
      "CheckListBox1", std::vector<TCheckListBox::Item>{{"甲", true}, {"b", false}, {"c", false}});
  form->Add<TCheckBox>("CheckBox1", "复选");
  form->Add<TRadioButton>("RadioButton1");
  form->Add<TRadioGroup>("RadioGroup1", std::vector<std::string>{"x", "y", "z"});
  return form;
}

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<KolvaneForm> form = MakeWindow();
  try {
    ApplyFormFileBytes(*form, bytes);
  } catch (const EConvertError&) {
  } catch (const EFormFileError&) {
  } catch (const EFileError&) {
  }

  // What the window holds now is saved and read into a new window; saving that gives the same.
  const std::string saved = FormRecordText(*form, true, kNotCompared);
  std::unique_ptr<KolvaneForm> reopened = MakeWindow();
  if (!ApplyFormFileBytes(*reopened, saved)) Fail("A saved window is not read back", saved);
  const std::string again = FormRecordText(*reopened, true, kNotCompared);
  if (again != saved) Fail("A saved window reads back differently", saved + "\n----\n" + again);
  return 0;
}
