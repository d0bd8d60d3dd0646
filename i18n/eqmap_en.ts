<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Catalogue</name>
    <message numerus="yes">
        <source>%n entry(ies) could not be read and were skipped (%1).</source>
        <translation>
            <numerusform>%n entry could not be read and was skipped (%1).</numerusform>
            <numerusform>%n entries could not be read and were skipped (%1).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n line(s) could not be read and were skipped (%1).</source>
        <translation>
            <numerusform>%n line could not be read and was skipped (%1).</numerusform>
            <numerusform>%n lines could not be read and were skipped (%1).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Read %n event(s) from %1.</source>
        <translation>
            <numerusform>Read %n event from %1.</numerusform>
            <numerusform>Read %n events from %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n event(s) passed the filters.</source>
        <translation>
            <numerusform>%n event passed the filters.</numerusform>
            <numerusform>%n events passed the filters.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n event(s) left out by the limit (the oldest are kept).</source>
        <translation>
            <numerusform>%n event left out by the limit (the oldest are kept).</numerusform>
            <numerusform>%n events left out by the limit (the oldest are kept).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n place(s) or magnitude type(s) held bytes that are not UTF-8: they are shown as �.</source>
        <translation>
            <numerusform>%n place or magnitude type held bytes that are not UTF-8: they are shown as �.</numerusform>
            <numerusform>%n places or magnitude types held bytes that are not UTF-8: they are shown as �.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n event(s) name no preferred origin among their origins: their first origin was taken.</source>
        <translation>
            <numerusform>%n event names no preferred origin among its origins: its first origin was taken.</numerusform>
            <numerusform>%n events name no preferred origin among their origins: their first origin was taken.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FigureDialog</name>
    <message numerus="yes">
        <source>The records loaded (%n)</source>
        <translation>
            <numerusform>The record loaded (%n)</numerusform>
            <numerusform>The records loaded (%n)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Every event of the last import or fetch (%n)</source>
        <translation>
            <numerusform>The event of the last import or fetch (%n)</numerusform>
            <numerusform>Every event of the last import or fetch (%n)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n event(s) on the figure</source>
        <translation>
            <numerusform>%n event on the figure</numerusform>
            <numerusform>%n events on the figure</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n off it</source>
        <translation>
            <numerusform>%n off it</numerusform>
            <numerusform>%n off it</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FigureFrames</name>
    <message numerus="yes">
        <source>%1 events in %n frame(s), about %2 a frame: a figure&apos;s frames are at most %3.</source>
        <translation>
            <numerusform>%1 events in %n frame, about %2 a frame: a figure&apos;s frames are at most %3.</numerusform>
            <numerusform>%1 events in %n frames, about %2 a frame: a figure&apos;s frames are at most %3.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) numbered above %1 are left from an earlier run in &quot;%2&quot;: they are not frames of this one.</source>
        <translation>
            <numerusform>%n file numbered above %1 is left from an earlier run in &quot;%2&quot;: it is not a frame of this one.</numerusform>
            <numerusform>%n files numbered above %1 are left from an earlier run in &quot;%2&quot;: they are not frames of this one.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FigureJob</name>
    <message numerus="yes">
        <source>%n record(s) without a latitude and longitude that read as numbers left out.</source>
        <translation>
            <numerusform>%n record without a latitude and longitude that read as numbers left out.</numerusform>
            <numerusform>%n records without a latitude and longitude that read as numbers left out.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n event(s) lie off the figure: only their marks that reach into it are drawn.</source>
        <translation>
            <numerusform>%n event lies off the figure: only its marks that reach into it are drawn.</numerusform>
            <numerusform>%n events lie off the figure: only their marks that reach into it are drawn.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n event(s) lie outside the section&apos;s band and are not drawn.</source>
        <translation>
            <numerusform>%n event lies outside the section&apos;s band and is not drawn.</numerusform>
            <numerusform>%n events lie outside the section&apos;s band and are not drawn.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n event(s) in the section&apos;s band have no depth and are not drawn.</source>
        <translation>
            <numerusform>%n event in the section&apos;s band has no depth and is not drawn.</numerusform>
            <numerusform>%n events in the section&apos;s band have no depth and are not drawn.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n label(s) left out: each would have overprinted another label or a labelled symbol, or reached past the map.</source>
        <translation>
            <numerusform>%n label left out: it would have overprinted another label or a labelled symbol, or reached past the map.</numerusform>
            <numerusform>%n labels left out: each would have overprinted another label or a labelled symbol, or reached past the map.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n label(s) left out: each would have overprinted another label or a labelled symbol, or reached past the section&apos;s plot.</source>
        <translation>
            <numerusform>%n label left out: it would have overprinted another label or a labelled symbol, or reached past the section&apos;s plot.</numerusform>
            <numerusform>%n labels left out: each would have overprinted another label or a labelled symbol, or reached past the section&apos;s plot.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ImportDialog</name>
    <message numerus="yes">
        <source>%1, %n event(s)</source>
        <translation>
            <numerusform>%1, %n event</numerusform>
            <numerusform>%1, %n events</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n event(s) of %1 pass the filters.</source>
        <translation>
            <numerusform>%n event of %1 passes the filters.</numerusform>
            <numerusform>%n events of %1 pass the filters.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LoadNotices</name>
    <message numerus="yes">
        <source>The list holds more than %1 records: the first %1 were loaded and the %n record(s) after them were left out.</source>
        <translation>
            <numerusform>The list holds more than %1 records: the first %1 were loaded and the %n record after them was left out.</numerusform>
            <numerusform>The list holds more than %1 records: the first %1 were loaded and the %n records after them were left out.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>That is the last %n pasted line(s).</source>
        <translation>
            <numerusform>That is the last %n pasted line.</numerusform>
            <numerusform>That is the last %n pasted lines.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Line %1 of the list holds %n field(s), not 12, so every record after it is shifted: its fields went into the wrong places.</source>
        <translation>
            <numerusform>Line %1 of the list holds %n field, not 12, so every record after it is shifted: its fields went into the wrong places.</numerusform>
            <numerusform>Line %1 of the list holds %n fields, not 12, so every record after it is shifted: its fields went into the wrong places.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n line(s) of the list hold(s) other than 12 fields.</source>
        <translation>
            <numerusform>%n line of the list holds other than 12 fields.</numerusform>
            <numerusform>%n lines of the list hold other than 12 fields.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Record %1 holds a field of more than %2 characters, longer than any list or catalogue gives: %n such field(s) were cut there.</source>
        <translation>
            <numerusform>Record %1 holds a field of more than %2 characters, longer than any list or catalogue gives: %n such field was cut there.</numerusform>
            <numerusform>Record %1 holds a field of more than %2 characters, longer than any list or catalogue gives: %n such fields were cut there.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Renderer</name>
    <message numerus="yes">
        <source>Off map %1: %2 of the %n record(s) drawn. The picture was written all the same.</source>
        <translation>
            <numerusform>Off map %1: %2 of the %n record drawn. The picture was written all the same.</numerusform>
            <numerusform>Off map %1: %2 of the %n records drawn. The picture was written all the same.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) numbered above %1 are left from an earlier run in &quot;%2&quot;: they are not frames of this one.</source>
        <translation>
            <numerusform>%n file numbered above %1 is left from an earlier run in &quot;%2&quot;: it is not a frame of this one.</numerusform>
            <numerusform>%n files numbered above %1 are left from an earlier run in &quot;%2&quot;: they are not frames of this one.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FigureDecorations</name>
    <message numerus="yes">
        <source>%n label(s) left out so as not to overprint</source>
        <translation>
            <numerusform>%n label left out so as not to overprint</numerusform>
            <numerusform>%n labels left out so as not to overprint</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln event(s)</source>
        <translation>
            <numerusform>%Ln event</numerusform>
            <numerusform>%Ln events</numerusform>
        </translation>
    </message>
</context>
</TS>
