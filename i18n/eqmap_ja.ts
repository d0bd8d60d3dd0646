<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="ja_JP">
<context>
    <name>CommandLine</name>
    <message>
        <source>Shows earthquake hypocentre lists on maps of Japan and the Far East in a bird's-eye view.
Without options it opens the window; with --render it draws a picture without it.</source>
        <translation>震源リストを日本と極東の地図に鳥瞰図で表示します。
オプションなしではウィンドウを開き、--render ではウィンドウなしで図を描きます。</translation>
    </message>
    <message>
        <source>Draws a picture of the list in LIST (- for standard input) without the window, and saves it.</source>
        <translation>LIST の震源リスト（- は標準入力）の図をウィンドウなしで描いて保存します。</translation>
    </message>
    <message>
        <source>LIST</source>
        <translation>LIST</translation>
    </message>
    <message>
        <source>The picture's file: PNG, GIF or BMP, as its name ends.</source>
        <translation>図のファイル。名前の末尾に応じて PNG、GIF、BMP のいずれかで保存します。</translation>
    </message>
    <message>
        <source>PICTURE</source>
        <translation>PICTURE</translation>
    </message>
    <message>
        <source>ie for a list with a record on each line, fields side by side (LOAD(IE), the default); nn for one field on each line (LOAD(NN)).</source>
        <translation>ie は 1 行に 1 件で項目が横に並ぶリスト（LOAD(IE)、既定）、nn は 1 行に 1 項目のリスト（LOAD(NN)）。</translation>
    </message>
    <message>
        <source>SHAPE</source>
        <translation>SHAPE</translation>
    </message>
    <message>
        <source>The base map: 1 to 6 the regional maps from the Ryukyu Islands to Hokkaido, 7 the Far East (4, central Honshu, by default).</source>
        <translation>基図：1〜6 は琉球諸島から北海道までの地方図、7 は極東図（既定は 4、本州中部）。</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>Draws record N of the list (1 by default).</source>
        <translation>リストの N 件目を描きます（既定は 1）。</translation>
    </message>
    <message>
        <source>Draws every record of the list, as ALL does.</source>
        <translation>ALL と同じく、リストの全件を描きます。</translation>
    </message>
    <message>
        <source>Triples the depth lines, as the x3 Depth box does (on the Far East map).</source>
        <translation>x3 Depth と同じく、深さの線を 3 倍にします（極東図のみ）。</translation>
    </message>
    <message>
        <source>Unexpected argument '%1': a list is given with --render.</source>
        <translation>余分な引数 '%1'：リストは --render で指定します。</translation>
    </message>
    <message>
        <source>The option '%1' goes with --render only.</source>
        <translation>オプション '%1' は --render と一緒にしか使えません。</translation>
    </message>
    <message>
        <source>--render needs the picture's file: -o PICTURE.</source>
        <translation>--render には図のファイルの指定が必要です：-o PICTURE</translation>
    </message>
    <message>
        <source>Unknown shape '%1': ie or nn.</source>
        <translation>不明な形式 '%1'：ie か nn を指定してください。</translation>
    </message>
    <message>
        <source>Unknown map '%1': 1 to 7.</source>
        <translation>不明な地図 '%1'：1〜7 を指定してください。</translation>
    </message>
    <message>
        <source>--record and --all cannot go together.</source>
        <translation>--record と --all は同時に指定できません。</translation>
    </message>
    <message>
        <source>Record '%1' is not a record number: 1 or more.</source>
        <translation>'%1' は記録の番号ではありません：1 以上を指定してください。</translation>
    </message>
</context>
<context>
    <name>FileFailure</name>
    <message>
        <source>Could not create the file "%1".</source>
        <translation>ファイル「%1」を作成できませんでした。</translation>
    </message>
    <message>
        <source>Could not write the file "%1".</source>
        <translation>ファイル「%1」に書き込めませんでした。</translation>
    </message>
    <message>
        <source>Could not read the file "%1".</source>
        <translation>ファイル「%1」を読み込めませんでした。</translation>
    </message>
    <message>
        <source>Error %1: %2</source>
        <translation>エラー %1：%2</translation>
    </message>
    <message>
        <source>A folder has the scratch file's name: remove or rename it, then load again.</source>
        <translation>作業ファイルと同じ名前のフォルダがあります。削除するか名前を変えてから、もう一度読み込んでください。</translation>
    </message>
    <message>
        <source>The scratch file "%1" is a symbolic link. The list is not written through it, since that would overwrite the file it points to.</source>
        <translation>作業ファイル「%1」はシンボリックリンクです。リンク先のファイルを上書きしてしまうため、リストは書き込みませんでした。</translation>
    </message>
    <message>
        <source>The scratch file "%1" is a named pipe, not a regular file.</source>
        <translation>作業ファイル「%1」は名前付きパイプで、通常のファイルではありません。</translation>
    </message>
    <message>
        <source>The scratch file "%1" is a socket, not a regular file.</source>
        <translation>作業ファイル「%1」はソケットで、通常のファイルではありません。</translation>
    </message>
    <message>
        <source>The scratch file "%1" is a device, not a regular file.</source>
        <translation>作業ファイル「%1」はデバイスで、通常のファイルではありません。</translation>
    </message>
    <message>
        <source>The scratch file "%1" is not a regular file.</source>
        <translation>作業ファイル「%1」は通常のファイルではありません。</translation>
    </message>
    <message>
        <source>Remove it (or rename it), then load again.</source>
        <translation>これを削除（または名前を変更）してから、もう一度読み込んでください。</translation>
    </message>
    <message>
        <source>Another eqmap is loading a list through the scratch file "%1" and did not finish within %2 seconds.</source>
        <translation>別の eqmap が作業ファイル「%1」でリストを読み込んでおり、%2 秒以内に終わりませんでした。</translation>
    </message>
    <message>
        <source>Try again in a moment.</source>
        <translation>しばらくしてから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>The scratch file "%1" was replaced by another file while the list was being loaded.</source>
        <translation>リストの読み込み中に、作業ファイル「%1」が別のファイルに置き換えられました。</translation>
    </message>
    <message>
        <source>Load again.</source>
        <translation>もう一度読み込んでください。</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>Nothing to load: the paste box holds no list.</source>
        <translation>読み込むものがありません：貼り付け欄にリストがありません。</translation>
    </message>
    <message>
        <source>Nothing was loaded.</source>
        <translation>何も読み込みませんでした。</translation>
    </message>
    <message>
        <source>The picture could not be put on the clipboard.</source>
        <translation>図をクリップボードに置けませんでした。</translation>
    </message>
    <message>
        <source>Open a list</source>
        <translation>リストを開く</translation>
    </message>
    <message>
        <source>Text files (*.txt *.csv *.dat);;All files (*)</source>
        <translation>テキストファイル (*.txt *.csv *.dat);;すべてのファイル (*)</translation>
    </message>
    <message>
        <source>PNG picture (*.png)</source>
        <translation>PNG 画像 (*.png)</translation>
    </message>
    <message>
        <source>GIF picture (*.gif)</source>
        <translation>GIF 画像 (*.gif)</translation>
    </message>
    <message>
        <source>BMP picture (*.bmp)</source>
        <translation>BMP 画像 (*.bmp)</translation>
    </message>
    <message>
        <source>Save picture as</source>
        <translation>名前を付けて図を保存</translation>
    </message>
    <message>
        <source>The base map with the records plotted on it. Right-click to copy or save the picture. With the picture focused, Up and Down step by one record, Page Up and Page Down by ten, Ctrl+C copies.</source>
        <translation>記録をプロットした基図です。右クリックで図をコピー・保存できます。図にフォーカスがあるときは、↑↓ キーで 1 件ずつ、Page Up／Page Down で 10 件ずつ移動し、Ctrl+C でコピーします。</translation>
    </message>
    <message>
        <source>The record plotted last: date, time, latitude, longitude, depth, magnitude and place.</source>
        <translation>最後にプロットした記録：日付、時刻、緯度、経度、深さ、マグニチュード、場所。</translation>
    </message>
    <message>
        <source>Paste a hypocentre list here, then press LOAD(IE) or LOAD(NN). A text file dropped on the window, or opened with Ctrl+O, comes here too.</source>
        <translation>ここに震源リストを貼り付けて、LOAD(IE) か LOAD(NN) を押してください。ウィンドウにドロップしたテキストファイルや Ctrl+O で開いたファイルもここに入ります。</translation>
    </message>
    <message>
        <source>Keep what is drawn: records plotted while STAY is ticked pile up on the picture.</source>
        <translation>描いたものを残します。STAY にチェックがある間にプロットした記録は図に重なっていきます。</translation>
    </message>
    <message>
        <source>Plot every loaded record onto the picture. Ticks STAY.</source>
        <translation>読み込んだ全記録を図にプロットします。STAY にチェックが入ります。</translation>
    </message>
    <message>
        <source>Wipe the plotted records off the picture; the map stays.</source>
        <translation>プロットした記録を図から消します。地図は残ります。</translation>
    </message>
    <message>
        <source>Back ten records, and plot.</source>
        <translation>10 件戻ってプロットします。</translation>
    </message>
    <message>
        <source>Back one record, and plot.</source>
        <translation>1 件戻ってプロットします。</translation>
    </message>
    <message>
        <source>On one record, and plot.</source>
        <translation>1 件進んでプロットします。</translation>
    </message>
    <message>
        <source>On ten records, and plot.</source>
        <translation>10 件進んでプロットします。</translation>
    </message>
    <message>
        <source>Load the pasted list when it has a record on each line, its fields side by side, separated by spaces.</source>
        <translation>1 行に 1 件、項目がスペース区切りで横に並ぶリストを読み込みます。</translation>
    </message>
    <message>
        <source>Load the pasted list when it has one field on each line, twelve lines to a record. The box then shows the loaded table.</source>
        <translation>1 行に 1 項目、12 行で 1 件のリストを読み込みます。読み込み後、欄には読み込んだ表が表示されます。</translation>
    </message>
    <message>
        <source>Empty the paste box. The loaded records stay.</source>
        <translation>貼り付け欄を空にします。読み込んだ記録は残ります。</translation>
    </message>
    <message>
        <source>Copy the picture, 800 x 600 pixels, to the clipboard.</source>
        <translation>図（800×600 ピクセル）をクリップボードにコピーします。</translation>
    </message>
    <message>
        <source>Map 1: the central Ryukyu Islands (Okinawa, Amami).</source>
        <translation>地図 1：琉球諸島中部（沖縄、奄美）。</translation>
    </message>
    <message>
        <source>Map 2: Kyushu and its islands.</source>
        <translation>地図 2：九州とその周辺の島々。</translation>
    </message>
    <message>
        <source>Map 3: Shikoku, Kinki and Chugoku.</source>
        <translation>地図 3：四国・近畿・中国。</translation>
    </message>
    <message>
        <source>Map 4: central Honshu (Chubu, Kanto).</source>
        <translation>地図 4：本州中部（中部・関東）。</translation>
    </message>
    <message>
        <source>Map 5: northern Honshu (Tohoku) and south-western Hokkaido.</source>
        <translation>地図 5：本州北部（東北）と北海道南西部。</translation>
    </message>
    <message>
        <source>Map 6: Hokkaido.</source>
        <translation>地図 6：北海道。</translation>
    </message>
    <message>
        <source>Map 7: East Asia and the north-western Pacific, at a tenth of the scale.</source>
        <translation>地図 7：東アジアと北西太平洋（縮尺は 10 分の 1）。</translation>
    </message>
    <message>
        <source>Triple the depth lines. Acts on the Far East map only, where they are short.</source>
        <translation>深さの線を 3 倍にします。線の短い極東図でのみ効きます。</translation>
    </message>
    <message>
        <source>Copy picture</source>
        <translation>図をコピー</translation>
    </message>
    <message>
        <source>Save picture as…</source>
        <translation>名前を付けて図を保存…</translation>
    </message>
</context>
<context>
    <name>ListText</name>
    <message>
        <source>standard input</source>
        <translation>標準入力</translation>
    </message>
    <message>
        <source>The list %1 is larger than 100 MB, too large to be a hypocentre list.</source>
        <translation>リスト %1 は 100 MB を超えており、震源リストとしては大きすぎます。</translation>
    </message>
    <message>
        <source>The list %1 is not text (neither UTF-8 nor Shift_JIS).</source>
        <translation>リスト %1 はテキストではありません（UTF-8 でも Shift_JIS でもありません）。</translation>
    </message>
    <message>
        <source>The list %1 could not be read: %2</source>
        <translation>リスト %1 を読み込めませんでした：%2</translation>
    </message>
</context>
<context>
    <name>LoadNotices</name>
    <message numerus="yes">
        <source>The list holds more than %1 records: the first %1 were loaded and the %n record(s) after them were left out.</source>
        <translation>
            <numerusform>リストは %1 件を超えています。最初の %1 件を読み込み、その後の %n 件は読み込みませんでした。</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>That is the last %n pasted line(s).</source>
        <translation>
            <numerusform>貼り付けた最後の %n 行にあたります。</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>Line %1 of the list holds %n field(s), not 12, so every record after it is shifted: its fields went into the wrong places.</source>
        <translation>
            <numerusform>リストの %1 行目は項目が 12 ではなく %n 個あるため、それ以降の記録はずれています（項目が正しい位置に入っていません）。</numerusform></translation>
    </message>
    <message numerus="yes">
        <source>%n line(s) of the list hold(s) other than 12 fields.</source>
        <translation>
            <numerusform>項目数が 12 でない行は %n 行あります。</numerusform></translation>
    </message>
    <message>
        <source>The list gives %1 fields, which is not a multiple of 12: a field is missing or one too many, so the records after it are shifted and the last record is incomplete.</source>
        <translation>リストの項目数は %1 で、12 の倍数ではありません。項目の欠けか余りがあるため、それ以降の記録はずれており、最後の記録は不完全です。</translation>
    </message>
</context>
<context>
    <name>PictureFile</name>
    <message>
        <source>The picture "%1" was not saved: its name must end in .png, .gif or .bmp.</source>
        <translation>図「%1」は保存しませんでした。名前の末尾は .png、.gif、.bmp のいずれかにしてください。</translation>
    </message>
    <message>
        <source>The picture "%1" could not be saved: %2</source>
        <translation>図「%1」を保存できませんでした：%2</translation>
    </message>
    <message>
        <source>the picture has more than 256 colours</source>
        <translation>図の色が 256 色を超えています</translation>
    </message>
</context>
<context>
    <name>Renderer</name>
    <message>
        <source>Nothing to load: the list "%1" holds no record.</source>
        <translation>読み込むものがありません：リスト「%1」に記録がありません。</translation>
    </message>
    <message>
        <source>The list holds records 1 to %1: there is no record %2.</source>
        <translation>リストの記録は 1〜%1 件目です。%2 件目はありません。</translation>
    </message>
    <message>
        <source>The picture of map %1 could not be read.</source>
        <translation>地図 %1 の画像を読み込めませんでした。</translation>
    </message>
</context>
</TS>