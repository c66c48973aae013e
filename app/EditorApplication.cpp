#include "app/EditorApplication.h"

#include "ui/ProgramFolder.h"

namespace tavrix {

EditorApplication::EditorApplication()
    : programFolder_(ProgramFolder()),
      services_(programFolder_),
      editor_(services_, programFolder_,
              EditorComposition::Options{EditorComposition::LinkStart::AfterFirstPaint, {}, {}}) {}

}  // namespace tavrix
