/*
 * Turns command-line arguments into QR Code images. ParseArguments checks each option and how they
 * combine, and builds an Options value. RunQrTool then takes the data from TEXT or from a file,
 * capped one byte past kInputLimit. It has clsQRCode encode either one symbol or a Structured
 * Append sequence, renders each symbol and writes it to standard output or to files. Paths travel
 * as UTF-8 strings and become filesystem paths only through PathFromUtf8, and every failure ends
 * in one of the ExitCode values.
 */
#include "qrtool_command.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "qr_code.h"

namespace qrtool {
namespace {

// More bytes than sixteen symbols can hold; longer input is refused unread.
constexpr std::size_t kInputLimit =
    static_cast<std::size_t>(clsQRCode::MaxSequenceLength) * clsQRCode::MaxSymbolBytes;

// from_chars takes no sign or spaces, and the stop check refuses trailing characters: "7x" stops
// at 'x' and gives nothing. A number too large for int sets an error rather than wrapping.
std::optional<int> ParseInt(const std::string& text, int low, int high) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < low || value > high) return std::nullopt;
  return value;
}

// Only lowercase names match, so FormatFor lowercases an extension before it calls this.
std::optional<ImageFormat> ParseFormat(const std::string& name) {
  if (name == "png") return ImageFormat::Png;
  if (name == "pbm") return ImageFormat::Pbm;
  if (name == "svg") return ImageFormat::Svg;
  if (name == "txt") return ImageFormat::Text;
  return std::nullopt;
}

std::filesystem::path PathFromUtf8(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// "-" for -i or -o: standard input or output.
constexpr std::string_view kStandardStream = "-";

// An explicit -t wins. Otherwise the output's extension decides, so "Code.SVG" gives ".svg", then
// "svg", then Svg. Standard output, an unknown extension or no extension falls back to PNG.
ImageFormat FormatFor(const Options& options) {
  if (options.format) return *options.format;
  if (!options.output.empty() && options.output != kStandardStream) {
    std::string extension = PathFromUtf8(options.output).extension().string();
    // ASCII-only lowercasing that does not depend on the locale.
    for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // Skips a bare "." extension, which would leave an empty name.
    if (extension.size() > 1)
      if (const auto format = ParseFormat(extension.substr(1))) return *format;
  }
  return ImageFormat::Png;
}

// level must be 1 to 4, which ParseArguments and the Options default of 2 ('M') ensure.
char LevelLetter(int level) { return "LMQH"[level - 1]; }

// Reads at most one byte more than any sequence holds, so a longer input is known to be
// too long without reading all of it.
bool ReadLimited(std::istream& in, std::string& data, bool& tooLong) {
  // A read that ends early at end of input sets eofbit and failbit but not badbit, so only bad()
  // counts as an error. gcount then tells how much arrived.
  data.assign(kInputLimit + 1, '\0');
  in.read(data.data(), static_cast<std::streamsize>(data.size()));
  if (in.bad()) return false;
  data.resize(static_cast<std::size_t>(in.gcount()));
  // True only when the one spare byte was filled, so input of exactly kInputLimit bytes is still
  // accepted.
  tooLong = data.size() > kInputLimit;
  return true;
}

bool ReadInput(const std::string& name, std::istream& standardInput, std::string& data, bool& tooLong) {
  if (name == kStandardStream) return ReadLimited(standardInput, data, tooLong);
  std::ifstream in(PathFromUtf8(name), std::ios::binary);
  // A file that cannot be opened returns false and is reported as unreadable, not as too long.
  return in && ReadLimited(in, data, tooLong);
}

bool ToStandardOutput(const Options& options) { return options.output.empty() || options.output == kStandardStream; }

bool WriteFile(const std::string& name, const std::string& bytes) {
  // trunc keeps no tail from an older, longer file. Checking fail() after close() also catches
  // errors raised by the final flush.
  std::ofstream out(PathFromUtf8(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

}  // namespace

std::string UsageText() {
  return "usage: qrtool [-v VERSION] [-l L|M|Q|H] [-m MASK] [-n COUNT|auto] [-s PIXELS]\n"
         "              [-t png|pbm|svg|txt] [-o OUT] [-k] (TEXT | -i FILE)\n"
         "Encodes TEXT (as UTF-8) or the bytes of FILE (- for standard input) as a QR Code.\n"
         "  -v VERSION  1 to 40; 0 or absent: the smallest version that holds the data\n"
         "  -l LEVEL    error correction L, M (default), Q or H\n"
         "  -m MASK     mask pattern 0 to 7, or auto (default): the pattern with the\n"
         "              lowest penalty score, as readers prefer\n"
         "  -n COUNT    a Structured Append sequence: with an automatic version, the\n"
         "              smallest version that needs at most COUNT (1 to 16) symbols;\n"
         "              with -v VERSION, as many symbols as needed (at most 16), and\n"
         "              COUNT may be auto. Symbol k goes to OUT with \"-k\" before the\n"
         "              extension (tel.png: tel-1.png, tel-2.png, ...).\n"
         "              Without -n: one symbol.\n"
         "  -s PIXELS   pixels per module, 1 to 64 (default 4)\n"
         "  -t FORMAT   png (default), pbm, svg or txt; without -t the extension of OUT\n"
         "              decides. Every image has a 4-module light quiet zone; txt draws\n"
         "              dark modules with block characters, for a light background.\n"
         "  -o OUT      output file; - or absent: standard output (a sequence then\n"
         "              needs txt)\n"
         "  -k          the input is Shift JIS text: its double-byte characters may use\n"
         "              kanji mode (off: every byte keeps its value in byte mode)\n"
         "  --          ends the options, so TEXT may start with '-'\n"
         "Exit status: 0 written, 1 the data do not fit, 2 bad arguments, 3 file error.\n";
}

// Later options overwrite earlier ones. A value is always the next argument, whatever it looks
// like, so "-o -" sets output to "-".
ParsedArguments ParseArguments(const std::vector<std::string>& args) {
  Options options;
  auto fail = [](std::string message) { return ParsedArguments{std::nullopt, std::move(message)}; };
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An empty argument, the bare "-" and anything after "--" are TEXT, not options. Only one TEXT
    // is allowed.
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      if (options.text) return fail("more than one TEXT given");
      options.text = arg;
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "-h" || arg == "--help") {
      options.help = true;
      continue;
    }
    if (arg == "-k") {
      options.shiftJis = true;
      continue;
    }
    static const std::string withValue = "vlmnstoi";
    // Only the exact two-character forms are known, so "-vv" or "--version" are refused.
    if (arg.size() != 2 || withValue.find(arg[1]) == std::string::npos) return fail("unknown option " + arg);
    if (i + 1 >= args.size()) return fail("option " + arg + " needs a value");
    const std::string& value = args[++i];
    switch (arg[1]) {
      case 'v': {
        const auto v = ParseInt(value, 0, clsQRCode::MaxVersion);
        if (!v) return fail("version must be 0 to 40, not '" + value + "'");
        options.version = *v;
        break;
      }
      case 'l': {
        const std::string levels = "LMQH";
        // Clearing bit 0x20 turns an ASCII lowercase letter into uppercase, so "q" matches at
        // index 2 and gives level 3.
        const auto at = value.size() == 1 ? levels.find(static_cast<char>(value[0] & ~0x20)) : std::string::npos;
        if (at == std::string::npos) return fail("level must be L, M, Q or H, not '" + value + "'");
        options.level = static_cast<int>(at) + 1;
        break;
      }
      case 'm': {
        // "auto" is stored as -1, the same value as the default.
        const auto m = value == "auto" ? std::optional<int>(-1) : ParseInt(value, 0, 7);
        if (!m) return fail("mask must be 0 to 7 or auto, not '" + value + "'");
        options.mask = *m;
        break;
      }
      case 'n': {
        // "auto" is stored as 0, which the check below accepts only with a fixed version.
        const auto n = value == "auto" ? std::optional<int>(0) : ParseInt(value, 1, clsQRCode::MaxSequenceLength);
        if (!n) return fail("count must be 1 to 16 or auto, not '" + value + "'");
        options.count = *n;
        break;
      }
      case 's': {
        const auto s = ParseInt(value, 1, 64);
        if (!s) return fail("pixels per module must be 1 to 64, not '" + value + "'");
        options.scale = *s;
        break;
      }
      case 't': {
        const auto format = ParseFormat(value);
        if (!format) return fail("format must be png, pbm, svg or txt, not '" + value + "'");
        options.format = format;
        break;
      }
      case 'o':
        if (value.empty()) return fail("output file name is empty");
        options.output = value;
        break;
      default:  // 'i'
        if (value.empty()) return fail("input file name is empty");
        options.inputFile = value;
        break;
    }
  }
  // Help returns before the checks below, so "-h" alone needs no TEXT.
  if (options.help) return {options, {}};
  if (options.text && options.inputFile) return fail("give either TEXT or -i FILE, not both");
  if (!options.text && !options.inputFile) return fail("nothing to encode: give TEXT or -i FILE");
  if (options.count == 0 && options.version == 0)
    return fail("-n auto takes as many symbols as a fixed version needs: give -v VERSION too");
  // Any -n, even "-n 1", counts as a sequence here. Only txt symbols can share standard output,
  // and RunQrTool separates them with newlines.
  if (options.count && ToStandardOutput(options) && FormatFor(options) != ImageFormat::Text)
    return fail("a sequence of images needs -o OUT (or -t txt)");
  return {options, {}};
}

// Example: "out/tel.png" with number 2 gives stem "tel" and extension ".png", so the result is
// "out/tel-2.png". A name without an extension just gets "-2" at its end.
std::string SequenceFileName(const std::string& output, int number) {
  std::filesystem::path path = PathFromUtf8(output);
  const std::u8string stem = path.stem().u8string();
  const std::u8string extension = path.extension().u8string();
  // Appended, not "-" + ...: g++ 12 misreads a prepend as an overlapping copy.
  std::string suffix = "-";
  suffix += std::to_string(number);
  path.replace_filename(stem + std::u8string(suffix.begin(), suffix.end()) + extension);
  const std::u8string name = path.u8string();
  return {name.begin(), name.end()};
}

int RunQrTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  const ParsedArguments parsed = ParseArguments(args);
  if (!parsed.options) {
    err << "qrtool: " << parsed.error << "\n" << UsageText();
    return kExitBadArguments;
  }
  const Options& options = *parsed.options;
  if (options.help) {
    out << UsageText();
    return kExitOk;
  }

  std::string data;
  if (options.inputFile) {
    bool tooLong = false;
    const std::string source = *options.inputFile == kStandardStream ? "standard input" : *options.inputFile;
    if (!ReadInput(*options.inputFile, in, data, tooLong)) {
      err << "qrtool: cannot read " << source << "\n";
      return kExitIoError;
    }
    if (tooLong) {
      err << "qrtool: " << source << " is longer than any QR Code sequence holds (" << kInputLimit
          << " bytes)\n";
      return kExitDoesNotFit;
    }
  } else {
    data = *options.text;
  }
  // A view over data's bytes, so data must stay alive and unchanged until encoding ends.
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());

  clsQRCode encoder;
  encoder.SetShiftJisKanji(options.shiftJis);
  // Makes an automatic mask (-1) use the lowest penalty score, as the usage text promises.
  encoder.SetChooseMaskByPenalty(true);
  std::vector<QrMatrix> symbols;
  if (options.count) {
    encoder.EncodeSequence(bytes, symbols, options.version, options.level, options.mask, *options.count);
  } else if (auto symbol = encoder.EncodeSymbol(bytes, options.version, options.level, options.mask)) {
    symbols.push_back(std::move(*symbol));
  }
  // An empty list is the only sign that the data do not fit, whether one symbol or a sequence was
  // asked for.
  if (symbols.empty()) {
    err << "qrtool: " << data.size() << " bytes do not fit "
        << (options.version ? "version " + std::to_string(options.version) : std::string("any version"))
        << " at level " << LevelLetter(options.level);
    // Only an automatic version with a numeric count caps the sequence at COUNT. A fixed version,
    // or "-n auto", allows up to 16.
    if (options.count) err << " in at most " << (*options.count && !options.version ? *options.count : 16) << " symbols";
    err << "\n";
    return kExitDoesNotFit;
  }

  const ImageFormat format = FormatFor(options);
  for (std::size_t k = 0; k < symbols.size(); ++k) {
    const std::string image = RenderSymbol(symbols[k], format, options.scale);
    if (ToStandardOutput(options)) {
      // One newline between txt images, none after the last.
      if (k > 0) out << "\n";
      out << image;
      continue;
    }
    // With -n, every symbol gets a numbered name starting at 1, even when a single symbol
    // suffices. Without -n, the name is used as given.
    const std::string name = options.count ? SequenceFileName(options.output, static_cast<int>(k) + 1) : options.output;
    if (!WriteFile(name, image)) {
      err << "qrtool: cannot write " << name << "\n";
      return kExitIoError;
    }
  }
  // Flushing before the state test means a failed write to standard output exits with kExitIoError
  // instead of 0.
  out.flush();
  return out ? kExitOk : kExitIoError;
}

}  // namespace qrtool
