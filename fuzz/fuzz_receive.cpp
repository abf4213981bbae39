// Received text is any bytes, cut into blocks anywhere. The first input byte sets the row limit
// and how much of an unfinished line stays in the buffer, the second seeds the block sizes.
// After every block: never more rows than the limit, no row longer than 81 bytes plus its line
// end, no double-byte character split across two rows, the rows hold exactly the text received
// less what was dropped from the front, and the buffer holds the unfinished line less what the
// document took of it, never much more than the held bytes. Loading the
// same text from a file gives the same rows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/chat/tarvo_doc.h"
#include "core/text/sjis.h"
#include "fuzz/fuzz_support.h"

namespace {
using namespace tarvo;

struct LimitObserver : IDocObserver {
  const CTarvoDoc* doc = nullptr;
  void OnDocUpdate(int hint) override {
    Check(hint == kHintRowAppended || hint == kHintFirstRowRemoved || hint == kHintReplaced);
    Check(doc->GetRowCount() <= doc->MaxRows() + (hint == kHintRowAppended ? 1 : 0));
  }
};

void CheckRows(const CTarvoDoc& doc, std::string_view received) {
  const int count = doc.GetRowCount();
  Check(count >= 1 && count <= doc.MaxRows());
  std::string all;
  for (int i = 0; i < count; ++i) {
    const std::string& row = doc.GetRow(i);
    const std::size_t lf = row.find('\n');
    Check(lf == std::string::npos || lf + 1 == row.size());
    std::string_view content = row;
    if (lf != std::string::npos) {
      content.remove_suffix(1);
      if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
    }
    Check(content.size() <= 81);
    const bool lastOfLine = lf != std::string::npos || i + 1 == count;
    if (!lastOfLine) {
      // A piece of a wrapped line: cut at 80 bytes, or 81 to keep a character whole, and the
      // cut never falls inside a character.
      Check(row.size() == 80 || row.size() == 81);
      const bool endsInLoneLead =
          CharStartAt(row, row.size() - 1) == row.size() - 1 && IsLeadByte(row.back());
      if (endsInLoneLead) {
        // Only a lead byte with nothing after it in the line may end a piece.
        const std::string& next = doc.GetRow(i + 1);
        Check(next.empty() || next == "\n" || next == "\r\n");
      }
      if (row.size() == 81) Check(IsLeadByte(row[79]) && CharStartAt(row, 79) == 79);
    }
    all += row;
  }
  Check(all.size() <= received.size());
  Check(received.substr(received.size() - all.size()) == all);
  if (count < doc.MaxRows()) Check(all.size() == received.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::DocEnv env;
  if (size < 2) return 0;
  const int maxRows = 1 + data[0] % 40;
  const std::size_t held = 164 + static_cast<std::size_t>(data[0] / 40) * 100;
  std::uint32_t seed = data[1] | 1u;
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

  const DocServices services = env.Services();
  CTarvoDoc doc(services, maxRows, held);
  doc.OnLog();  // logging off
  LimitObserver observer;
  observer.doc = &doc;
  doc.AddObserver(&observer);

  std::string buffer;
  std::size_t fed = 0;
  do {
    seed = seed * 1103515245u + 12345u;
    const std::size_t block = 1 + (seed >> 16) % 200;
    const std::size_t n = block < text.size() - fed ? block : text.size() - fed;
    buffer.append(text, fed, n);
    fed += n;
    doc.ReceiveText(buffer);
    const std::string_view sofar = std::string_view(text).substr(0, fed);
    const std::string_view unfinished = sofar.substr(sofar.rfind('\n') + 1);
    Check(doc.UnfinishedBytesTaken() <= unfinished.size());
    Check(buffer == unfinished.substr(doc.UnfinishedBytesTaken()));
    Check(buffer.size() <= held + block);
    CheckRows(doc, std::string_view(text).substr(0, fed));
  } while (fed < text.size());

  if (text.find('\0') == std::string::npos) {
    std::vector<std::string> received;
    for (int i = 0; i < doc.GetRowCount(); ++i) received.push_back(doc.GetRow(i));
    env.files.Files()["in.txt"] = text;
    Check(doc.LoadFile("in.txt"));
    Check(doc.GetRowCount() == static_cast<int>(received.size()));
    for (int i = 0; i < doc.GetRowCount(); ++i) Check(doc.GetRow(i) == received[i]);
  }
  return 0;
}
