#pragma once

// Installs the viewer's translation for the system's language, and Qt's own where it is
// installed, so that dialog buttons follow. Without a Japanese catalogue to hand, the viewer
// speaks English, whose catalogue holds the plural forms ("1 record", "200 records").
void installTranslations();
