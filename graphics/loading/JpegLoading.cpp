// JPEG pictures through libjpeg-turbo, as hostile input: bounded file size, pixels, decoder memory
// and scans, checked before the picture is allocated; every library error and warning ends the
// decode through one long jump whose frame holds nothing that needs destroying.
#include <sys/stat.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "graphics/bitmaps/PixelFormats.h"
#include "graphics/loading/ImageLoading.h"

namespace Orvel::Graphics {

namespace JpegLoadingDetail {

struct CJpegErrors {
  jpeg_error_mgr manager;  // first: libjpeg hands back this pointer
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void Refuse(j_common_ptr info, const char* why) {
  auto* errors = reinterpret_cast<CJpegErrors*>(info->err);
  std::snprintf(errors->message, sizeof errors->message, "%s", why);
  std::longjmp(errors->jump, 1);
}

[[noreturn]] void OnError(j_common_ptr info) {
  auto* errors = reinterpret_cast<CJpegErrors*>(info->err);
  errors->manager.format_message(info, errors->message);
  std::longjmp(errors->jump, 1);
}

// Warnings mean damaged data (a truncated file, a bad code, a missing marker): the library would
// fill the rest with grey, we refuse the file instead. Trace messages are ignored.
void OnMessage(j_common_ptr info, int level) {
  if (level < 0) OnError(info);
}

// A progressive file may repeat tiny scans without end, each one a pass over the whole picture.
void OnProgress(j_common_ptr info) {
  if (!info->is_decompressor) return;
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxJPEGScans)
    Refuse(info, "too many scans in a progressive picture");
}

// C, M, Y, K bytes to opaque B, G, R, A in place. Adobe's files (the ones with its marker) store the
// inks inverted, 255 meaning none.
void CmykToBgra(std::uint8_t* row, unsigned width, bool inverted) {
  for (unsigned x = 0; x < width; ++x, row += 4) {
    unsigned c = row[0];
    unsigned m = row[1];
    unsigned y = row[2];
    unsigned k = row[3];
    if (!inverted) {
      c = 255u - c;
      m = 255u - m;
      y = 255u - y;
      k = 255u - k;
    }
    row[0] = static_cast<std::uint8_t>((y * k + 127u) / 255u);
    row[1] = static_cast<std::uint8_t>((m * k + 127u) / 255u);
    row[2] = static_cast<std::uint8_t>((c * k + 127u) / 255u);
    row[3] = 255;
  }
}

// The long-jump frame: the decompressor and the error manager are plain structures, the context is
// volatile and released on the error branch. why gets the reason of a failure.
PlatformBitmap* Decode(const std::uint8_t* data, std::size_t size, char (&why)[JMSG_LENGTH_MAX], IDecodeGate* gate,
                       bool& refused) {
  refused = false;
  jpeg_decompress_struct info{};
  CJpegErrors errors{};
  jpeg_progress_mgr progress{};
  PlatformBitmap* volatile context = nullptr;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = OnError;
  errors.manager.emit_message = OnMessage;
  if (setjmp(errors.jump) != 0) {
    jpeg_destroy_decompress(&info);
    ReleaseBitmapContext(context);
    std::memcpy(why, errors.message, sizeof why);
    why[sizeof why - 1] = '\0';
    return nullptr;
  }
  jpeg_create_decompress(&info);
  // Without backing store, virtual arrays past this end the decode instead of growing.
  info.mem->max_memory_to_use = kMaxJPEGDecoderMemory;
  progress.progress_monitor = OnProgress;
  info.progress = &progress;
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) Refuse(reinterpret_cast<j_common_ptr>(&info), "no picture");
  const std::uint64_t pixels = static_cast<std::uint64_t>(info.image_width) * info.image_height;
  if (info.image_width < 1 || info.image_height < 1 || info.image_width > 32767 || info.image_height > 32767 ||
      pixels > kMaxJPEGPixels) {
    char text[JMSG_LENGTH_MAX];
    std::snprintf(text, sizeof text, "%u x %u pixels is larger than allowed (32767 per side, %llu in all)",
                  static_cast<unsigned>(info.image_width), static_cast<unsigned>(info.image_height),
                  static_cast<unsigned long long>(kMaxJPEGPixels));
    Refuse(reinterpret_cast<j_common_ptr>(&info), text);
  }
  bool cmyk = false;
  switch (info.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
      // Opaque B, G, R, A straight from the library: already our premultiplied layout.
      info.out_color_space = JCS_EXT_BGRA;
      break;
    case JCS_CMYK:
    case JCS_YCCK:
      info.out_color_space = JCS_CMYK;
      cmyk = true;
      break;
    default:
      Refuse(reinterpret_cast<j_common_ptr>(&info), "a colour space this program does not read");
  }
  jpeg_start_decompress(&info);
  if (info.output_components != 4 || info.output_width != info.image_width || info.output_height != info.image_height)
    Refuse(reinterpret_cast<j_common_ptr>(&info), "unexpected output layout");
  if (gate != nullptr && !gate->Admit(PixelFormat::ImageBytes(32, static_cast<int>(info.output_width),
                                                              static_cast<int>(info.output_height)))) {
    refused = true;
    Refuse(reinterpret_cast<j_common_ptr>(&info), "refused");
  }
  context = CreateBitmapContext({static_cast<int>(info.output_width), static_cast<int>(info.output_height)}, 32);
  if (context == nullptr) Refuse(reinterpret_cast<j_common_ptr>(&info), "no memory for the picture");
  std::uint8_t* pixels32 = GetBitmapContextData(context);
  const std::size_t stride = GetBitmapContextRowBytes(context);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels32 + static_cast<std::size_t>(info.output_scanline) * stride;
    if (jpeg_read_scanlines(&info, &row, 1) != 1) Refuse(reinterpret_cast<j_common_ptr>(&info), "no more data");
    if (cmyk) CmykToBgra(row, info.output_width, info.saw_Adobe_marker != 0);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return context;
}

bool IsJpegSignature(const std::uint8_t* data, std::size_t size) {
  return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

// The whole file, read once and bounded; false with a message when it cannot be.
bool ReadWholeFile(const char* path, std::vector<std::uint8_t>& bytes, Core::IMessageLog* log) {
  std::FILE* file = OpenRegularImageFile(path);
  if (file == nullptr) {
    ReportImageProblem(log, path, "not a regular file that can be read");
    return false;
  }
  struct stat info {};
  bool good = ::fstat(::fileno(file), &info) == 0;
  if (good && info.st_size <= 0) {
    ReportImageProblem(log, path, "the file is empty");
    good = false;
  } else if (good && static_cast<std::uint64_t>(info.st_size) > kMaxJPEGFileBytes) {
    ReportImageProblem(log, path, "the file is larger than 64 MiB");
    good = false;
  }
  if (good) {
    bytes.resize(static_cast<std::size_t>(info.st_size));
    good = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (!good) ReportImageProblem(log, path, "the file could not be read");
  }
  std::fclose(file);
  return good;
}

}  // namespace JpegLoadingDetail

PlatformBitmap* DecodeJPEGData(const std::uint8_t* data, std::size_t size, const char* name, Core::IMessageLog* log,
                               IDecodeGate* gate) {
  if (data == nullptr || size == 0) {
    ReportImageProblem(log, name, "the file is empty");
    return nullptr;
  }
  if (size > kMaxJPEGFileBytes) {
    ReportImageProblem(log, name, "the file is larger than 64 MiB");
    return nullptr;
  }
  char why[JMSG_LENGTH_MAX] = {};
  bool refused = false;
  PlatformBitmap* context = JpegLoadingDetail::Decode(data, size, why, gate, refused);
  if (context == nullptr && !refused)
    ReportImageProblem(log, name, (std::string("not a JPEG picture that can be read: ") + why).c_str());
  return context;
}

PlatformBitmap* LoadJPEGFile(const char* path, Core::IMessageLog* log, IDecodeGate* gate) {
  if (path == nullptr || *path == '\0') return nullptr;
  std::vector<std::uint8_t> bytes;
  if (!JpegLoadingDetail::ReadWholeFile(path, bytes, log)) return nullptr;
  return DecodeJPEGData(bytes.data(), bytes.size(), path, log, gate);
}

PlatformImage* LoadPlatformImageFile(const char* path, bool& alpha, Core::IMessageLog* log, IDecodeGate* gate) {
  alpha = false;
  if (path == nullptr || *path == '\0') return nullptr;
  std::vector<std::uint8_t> bytes;
  if (!JpegLoadingDetail::ReadWholeFile(path, bytes, log)) return nullptr;
  if (!JpegLoadingDetail::IsJpegSignature(bytes.data(), bytes.size())) {
    ReportImageProblem(log, path, "not a picture format this program reads (PNG by the \".png\" name, or JPEG)");
    return nullptr;
  }
  PlatformBitmap* context = DecodeJPEGData(bytes.data(), bytes.size(), path, log, gate);
  return context != nullptr ? CreateImageFromContext(context) : nullptr;
}

}  // namespace Orvel::Graphics
