#pragma once

#include <QCoreApplication>

class ImportFlow;

// Fetches events into the window: asks which (FetchDialog), fetches them from the service with a
// progress dialog whose Cancel drops the connection, converts the answer as the dialog planned
// and hands the list to the import, which pastes and loads it. A failed fetch loads nothing.
class FetchFlow {
    Q_DECLARE_TR_FUNCTIONS(FetchFlow)
  public:
    // The fetch tells the user, and takes its list, through `import`'s window.
    explicit FetchFlow(ImportFlow& import) : import_(import) {}

    void run();

  private:
    ImportFlow& import_;
};
