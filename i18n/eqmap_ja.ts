<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>Catalogue</name>
    <message>
        <source>found from the content</source>
        <translation>内容から判定</translation>
    </message>
    <message>
        <source>FDSN event text</source>
        <translation>FDSN イベントテキスト</translation>
    </message>
    <message>
        <source>USGS CSV</source>
        <translation>USGS CSV</translation>
    </message>
    <message>
        <source>USGS GeoJSON</source>
        <translation>USGS GeoJSON</translation>
    </message>
    <message>
        <source>QuakeML</source>
        <translation>QuakeML</translation>
    </message>
    <message>
        <source>JMA hypocentre records</source>
        <translation>気象庁の震源データ</translation>
    </message>
    <message>
        <source>a table</source>
        <translation>表</translation>
    </message>
    <message>
        <source>a list of twelve fields side by side</source>
        <translation>12 項目が横に並ぶリスト</translation>
    </message>
    <message>
        <source>a list of one field on each line</source>
        <translation>1 行に 1 項目のリスト</translation>
    </message>
    <message>
        <source>an unknown format</source>
        <translation>不明な形式</translation>
    </message>
    <message numerus="yes">
        <source>%n entry(ies) could not be read and were skipped (%1).</source>
        <translation>
            <numerusform>読み込めなかった %n 件のエントリを飛ばしました（%1 件目）。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n line(s) could not be read and were skipped (%1).</source>
        <translation>
            <numerusform>読み込めなかった %n 行を飛ばしました（%1 行目）。</numerusform>
        </translation>
    </message>
    <message>
        <source>The import was cancelled.</source>
        <translation>取り込みを取り消しました。</translation>
    </message>
    <message>
        <source>it holds no events.</source>
        <translation>地震が 1 件もありません。</translation>
    </message>
    <message>
        <source>Nothing could be read from this %1: %2</source>
        <translation>この%1からは何も読み込めませんでした：%2</translation>
    </message>
    <message>
        <source>This is a list of twelve fields side by side: load it with LOAD(IE) as it is.</source>
        <translation>これは 12 項目が横に並ぶリストです。そのまま LOAD(IE) で読み込んでください。</translation>
    </message>
    <message>
        <source>This is a list of one field on each line: load it with LOAD(NN) as it is.</source>
        <translation>これは 1 行に 1 項目のリストです。そのまま LOAD(NN) で読み込んでください。</translation>
    </message>
    <message>
        <source>This is not a catalogue the import reads: FDSN event text, USGS CSV or GeoJSON, QuakeML, JMA hypocentre records, or a table of hypocentres.</source>
        <translation>取り込めるカタログではありません。取り込めるのは FDSN イベントテキスト、USGS の CSV と GeoJSON、QuakeML、気象庁の震源データ、震源の表です。</translation>
    </message>
    <message numerus="yes">
        <source>Read %n event(s) from %1.</source>
        <translation>
            <numerusform>%1から %n 件の地震を読み込みました。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n event(s) passed the filters.</source>
        <translation>
            <numerusform>絞り込み条件に合う地震は %n 件です。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n event(s) left out by the limit (the oldest are kept).</source>
        <translation>
            <numerusform>件数の上限を超えた %n 件を除きました（古いものから残しています）。</numerusform>
        </translation>
    </message>
    <message>
        <source>Times as the source gives them; their zone is not stated.</source>
        <translation>時刻は元データのままです（タイムゾーンの記載がありません）。</translation>
    </message>
    <message>
        <source>Times in JST (UTC+9).</source>
        <translation>時刻は JST（UTC+9）です。</translation>
    </message>
    <message>
        <source>Times in UTC.</source>
        <translation>時刻は UTC です。</translation>
    </message>
    <message>
        <source>This FDSN event text has no header naming the columns Time, Latitude and Longitude.</source>
        <translation>この FDSN イベントテキストには、Time、Latitude、Longitude の列を示すヘッダーがありません。</translation>
    </message>
    <message>
        <source>This FDSN event text is empty.</source>
        <translation>この FDSN イベントテキストは空です。</translation>
    </message>
    <message>
        <source>This XML document declares a DTD or entities; it is refused without reading it.</source>
        <translation>この XML 文書は DTD かエンティティを宣言しているため、読まずに拒否しました。</translation>
    </message>
    <message>
        <source>This XML document is not QuakeML 1.2 (its root is not quakeml in the namespace http://quakeml.org/xmlns/quakeml/1.2).</source>
        <translation>この XML 文書は QuakeML 1.2 ではありません（ルート要素が名前空間 http://quakeml.org/xmlns/quakeml/1.2 の quakeml ではありません）。</translation>
    </message>
    <message>
        <source>This XML document could not be read: %1 (line %2, column %3).</source>
        <translation>この XML 文書を読み込めませんでした：%1（%2 行目、%3 桁目）。</translation>
    </message>
    <message>
        <source>The XML document breaks off at line %1, column %2: %3.</source>
        <translation>XML 文書が %1 行目、%2 桁目で途切れています：%3。</translation>
    </message>
    <message>
        <source>This XML document is in the encoding %1, which cannot be read.</source>
        <translation>この XML 文書の文字コード %1 は読み込めません。</translation>
    </message>
    <message>
        <source>it ends with its root element missing or not closed</source>
        <translation>ルート要素がないか、閉じられないまま文書が終わっています</translation>
    </message>
    <message>
        <source>a tag or other markup is cut off</source>
        <translation>タグなどのマークアップが途中で切れています</translation>
    </message>
    <message>
        <source>an end tag does not match the element it closes</source>
        <translation>終了タグが、閉じる要素と一致しません</translation>
    </message>
    <message>
        <source>it is not well-formed: a character or markup is not allowed there</source>
        <translation>整形式ではありません（その位置では使えない文字かマークアップがあります）</translation>
    </message>
    <message>
        <source>it refers to an entity that is not defined</source>
        <translation>定義されていないエンティティを参照しています</translation>
    </message>
    <message>
        <source>there is more after the end of its root element</source>
        <translation>ルート要素の終わりの後にまだ内容があります</translation>
    </message>
    <message>
        <source>This CSV has no header naming the columns time, latitude and longitude.</source>
        <translation>この CSV には、time、latitude、longitude の列を示すヘッダーがありません。</translation>
    </message>
    <message>
        <source>This CSV is empty.</source>
        <translation>この CSV は空です。</translation>
    </message>
    <message>
        <source>This GeoJSON could not be read: %1 (at byte %2).</source>
        <translation>この GeoJSON を読み込めませんでした：%1（%2 バイト目）。</translation>
    </message>
    <message>
        <source>This JSON is not a GeoJSON FeatureCollection of earthquakes.</source>
        <translation>この JSON は地震の GeoJSON FeatureCollection ではありません。</translation>
    </message>
    <message>
        <source>Nothing could be read from %1: %2</source>
        <translation>%1からは何も読み込めませんでした：%2</translation>
    </message>
    <message numerus="yes">
        <source>%n place(s) or magnitude type(s) held bytes that are not UTF-8: they are shown as �.</source>
        <translation>
            <numerusform>%n 件の地名またはマグニチュードの種類に UTF-8 でないバイトがあり、その部分は � と表示されます。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n event(s) name no preferred origin among their origins: their first origin was taken.</source>
        <translation>
            <numerusform>%n 件の地震は、優先する震源（preferred origin）が含まれる震源の中にないため、最初の震源を使いました。</numerusform>
        </translation>
    </message>
    <message>
        <source>Every depth is under 1 km: the file may give kilometres where QuakeML asks for metres.</source>
        <translation>深さがすべて 1 km 未満です。QuakeML ではメートルで書くところを、このファイルはキロメートルで書いているのかもしれません。</translation>
    </message>
    <message>
        <source>Depths read in metres, as asked, where the format gives kilometres.</source>
        <translation>この形式の深さはキロメートルですが、指定どおりメートルとして読み込みました。</translation>
    </message>
    <message>
        <source>Depths read in kilometres, as asked, where the format gives metres.</source>
        <translation>この形式の深さはメートルですが、指定どおりキロメートルとして読み込みました。</translation>
    </message>
    <message>
        <source>this FDSN event text</source>
        <translation>この FDSN イベントテキスト</translation>
    </message>
    <message>
        <source>this USGS CSV</source>
        <translation>この USGS の CSV</translation>
    </message>
    <message>
        <source>this USGS GeoJSON</source>
        <translation>この USGS の GeoJSON</translation>
    </message>
    <message>
        <source>this QuakeML document</source>
        <translation>この QuakeML 文書</translation>
    </message>
    <message>
        <source>these JMA hypocentre records</source>
        <translation>この気象庁の震源データ</translation>
    </message>
    <message>
        <source>this table</source>
        <translation>この表</translation>
    </message>
    <message>
        <source>this source</source>
        <translation>このデータ</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>LIST</source>
        <translation>LIST</translation>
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
        <source>--render needs the picture&apos;s file: -o PICTURE.</source>
        <translation>--render には図のファイルの指定が必要です：-o PICTURE</translation>
    </message>
    <message>
        <source>--record and --all cannot go together.</source>
        <translation>--record と --all は同時に指定できません。</translation>
    </message>
    <message>
        <source>Shows earthquake hypocentre lists on maps of Japan and the Far East in a bird&apos;s-eye view.
Without options it opens the window (with FILE in its paste box); with --render it draws a picture without it, with --convert it converts a catalogue, with --fetch it fetches one.</source>
        <translation>地震の震源リストを日本と極東の地図に鳥瞰図で表示します。
オプションなしではウィンドウを開きます（FILE は貼り付け欄に入ります）。--render ではウィンドウを開かずに図を描き、--convert ではカタログを変換し、--fetch ではカタログを取得します。</translation>
    </message>
    <message>
        <source>Shows this help.</source>
        <translation>このヘルプを表示します。</translation>
    </message>
    <message>
        <source>Shows the version of eqmap.</source>
        <translation>eqmap のバージョンを表示します。</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>A list or catalogue to open in the window&apos;s paste box.</source>
        <translation>ウィンドウの貼り付け欄に開くリストまたはカタログ。</translation>
    </message>
    <message>
        <source>[FILE]</source>
        <translation>[FILE]</translation>
    </message>
    <message>
        <source>Draws a picture of the list or catalogue in LIST (- for standard input) without the window, and saves it.</source>
        <translation>LIST（- は標準入力）のリストまたはカタログの図を、ウィンドウを開かずに描いて保存します。</translation>
    </message>
    <message>
        <source>Converts the catalogue in INPUT (- for standard input) to a list of twelve fields a record, every record that passes the filters.</source>
        <translation>INPUT（- は標準入力）のカタログを、1 件 12 項目のリストに変換します。絞り込み条件に合う記録をすべて書き出します。</translation>
    </message>
    <message>
        <source>INPUT</source>
        <translation>INPUT</translation>
    </message>
    <message>
        <source>Fetches the events of a time range and region from an FDSN event service: %1, or the service&apos;s address ending in /fdsnws/event/1/.</source>
        <translation>FDSN のイベントサービスから、期間と地域を指定して地震を取得します。サービスは %1 のいずれか、または /fdsnws/event/1/ で終わるサービスのアドレスで指定します。</translation>
    </message>
    <message>
        <source>SERVICE</source>
        <translation>SERVICE</translation>
    </message>
    <message>
        <source>With --render, the picture&apos;s file: PNG, GIF or BMP, as its name ends. With --convert or --fetch, the list&apos;s file (- for standard output). With --figure, the figure&apos;s file: PDF, SVG or PNG.</source>
        <translation>--render では図のファイル（名前の末尾に応じて PNG、GIF、BMP）。--convert と --fetch ではリストのファイル（- は標準出力）。--figure では図版のファイル（PDF、SVG、PNG）。</translation>
    </message>
    <message>
        <source>The input&apos;s format: auto (found from the content, the default), fdsn, csv, geojson, quakeml, jma, table, ie or nn.</source>
        <translation>入力の形式：auto, fdsn, csv, geojson, quakeml, jma, table, ie, nn のいずれか（既定は auto で、内容から判定します）。</translation>
    </message>
    <message>
        <source>FORMAT</source>
        <translation>FORMAT</translation>
    </message>
    <message>
        <source>The zone of the times written and of --from and --to: jst (Japan Standard Time, the default) or utc.</source>
        <translation>書き出す時刻と --from、--to のタイムゾーン：jst（日本標準時、既定）または utc。</translation>
    </message>
    <message>
        <source>ZONE</source>
        <translation>ZONE</translation>
    </message>
    <message>
        <source>Keeps the events of magnitude M or more.</source>
        <translation>マグニチュード M 以上の地震を残します。</translation>
    </message>
    <message>
        <source>M</source>
        <translation>M</translation>
    </message>
    <message>
        <source>Keeps the events on base map N (1 to 7), or in the box S,N,W,E of latitudes and longitudes.</source>
        <translation>基図 N（1〜7）の範囲、または緯度・経度の範囲 S,N,W,E にある地震を残します。</translation>
    </message>
    <message>
        <source>REGION</source>
        <translation>REGION</translation>
    </message>
    <message>
        <source>Keeps the events from time T on (2024-01-01, 2024-01-01T16:10).</source>
        <translation>時刻 T 以降の地震を残します（2024-01-01、2024-01-01T16:10 など）。</translation>
    </message>
    <message>
        <source>T</source>
        <translation>T</translation>
    </message>
    <message>
        <source>Keeps the events before time T.</source>
        <translation>時刻 T より前の地震を残します。</translation>
    </message>
    <message>
        <source>Keeps the events D km deep or more.</source>
        <translation>深さ D km 以上の地震を残します。</translation>
    </message>
    <message>
        <source>D</source>
        <translation>D</translation>
    </message>
    <message>
        <source>Keeps the events D km deep or less.</source>
        <translation>深さ D km 以下の地震を残します。</translation>
    </message>
    <message>
        <source>With --fetch, gives up when the service says nothing for SECONDS (30 by default).</source>
        <translation>--fetch で、サービスから SECONDS 秒間応答がなければ取得を中止します（既定は 30）。</translation>
    </message>
    <message>
        <source>SECONDS</source>
        <translation>SECONDS</translation>
    </message>
    <message>
        <source>--render, --convert, --fetch and --figure cannot go together.</source>
        <translation>--render、--convert、--fetch、--figure は同時に指定できません。</translation>
    </message>
    <message>
        <source>Unexpected argument &quot;%1&quot;: the window opens one file, and --render, --convert and --fetch take theirs with the option.</source>
        <translation>余分な引数「%1」があります。ウィンドウで開くファイルは 1 つだけで、--render、--convert、--fetch ではファイルをオプションに続けて指定します。</translation>
    </message>
    <message>
        <source>The option &quot;%1&quot; goes with --render, --convert, --fetch or --figure only.</source>
        <translation>オプション「%1」は --render、--convert、--fetch、--figure のいずれかと一緒にのみ使えます。</translation>
    </message>
    <message>
        <source>The option &quot;%1&quot; goes with --render only.</source>
        <translation>オプション「%1」は --render と一緒にのみ使えます。</translation>
    </message>
    <message>
        <source>The option &quot;%1&quot; does not go with --fetch: a service answers in FDSN text.</source>
        <translation>オプション「%1」は --fetch とは使えません。サービスは FDSN テキストで応答します。</translation>
    </message>
    <message>
        <source>The option &quot;%1&quot; goes with --fetch only.</source>
        <translation>オプション「%1」は --fetch と一緒にのみ使えます。</translation>
    </message>
    <message>
        <source>%1 needs the list&apos;s file: -o LIST (- for standard output).</source>
        <translation>%1 にはリストのファイルの指定が必要です：-o LIST（- は標準出力）</translation>
    </message>
    <message>
        <source>Unknown format &quot;%1&quot;: auto, fdsn, csv, geojson, quakeml, jma, table, ie or nn.</source>
        <translation>不明な形式「%1」です。auto, fdsn, csv, geojson, quakeml, jma, table, ie, nn のいずれかを指定してください。</translation>
    </message>
    <message>
        <source>Unknown zone &quot;%1&quot;: jst or utc.</source>
        <translation>不明なタイムゾーン「%1」です。jst か utc を指定してください。</translation>
    </message>
    <message>
        <source>Magnitude &quot;%1&quot; is not a number.</source>
        <translation>マグニチュード「%1」は数値ではありません。</translation>
    </message>
    <message>
        <source>Depth &quot;%1&quot; is not a number of km.</source>
        <translation>深さ「%1」は km 単位の数値ではありません。</translation>
    </message>
    <message>
        <source>Unknown region &quot;%1&quot;: a map 1 to 7, or S,N,W,E in degrees.</source>
        <translation>不明な地域「%1」です。地図 1〜7 か、度単位の S,N,W,E を指定してください。</translation>
    </message>
    <message>
        <source>Time &quot;%1&quot; is not a date and time such as 2024-01-01 or 2024-01-01T16:10.</source>
        <translation>時刻「%1」は 2024-01-01 や 2024-01-01T16:10 のような日時ではありません。</translation>
    </message>
    <message>
        <source>--to must come after --from.</source>
        <translation>--to には --from より後の時刻を指定してください。</translation>
    </message>
    <message>
        <source>Timeout &quot;%1&quot; is not a number of seconds from 1 to 3600.</source>
        <translation>タイムアウト「%1」は 1〜3600 の秒数ではありません。</translation>
    </message>
    <message>
        <source>Unknown shape &quot;%1&quot;: ie or nn.</source>
        <translation>不明なリスト形式「%1」です。ie か nn を指定してください。</translation>
    </message>
    <message>
        <source>Unknown map &quot;%1&quot;: 1 to 7.</source>
        <translation>不明な地図「%1」です。1〜7 を指定してください。</translation>
    </message>
    <message>
        <source>Record &quot;%1&quot; is not a record number: 1 or more.</source>
        <translation>記録「%1」は記録の番号ではありません。1 以上を指定してください。</translation>
    </message>
    <message>
        <source>standard output could not be written: %1</source>
        <translation>標準出力に書き込めませんでした：%1</translation>
    </message>
    <message>
        <source>The list &quot;%1&quot; could not be written: %2</source>
        <translation>リスト「%1」を書き込めませんでした：%2</translation>
    </message>
    <message>
        <source>no events: none passes the filters, so no list was written.</source>
        <translation>地震なし：絞り込み条件に合う地震がないため、リストは書き出しませんでした。</translation>
    </message>
    <message>
        <source>Draws one picture for each record: each as --record draws it, build-up with the records before it, as stepping down with STAY ticked does. The picture&apos;s name holds the frame&apos;s number (frames/eq-%04d.png), or ends in .gif for one animated picture. With --figure, one event a frame or the events building up in time order, the newest marked.</source>
        <translation>記録ごとに 1 枚ずつ図を描きます。each は --record と同じく 1 件ずつ、build-up は STAY にチェックを入れて進めたときと同じく、それまでの記録を重ねて描きます。図の名前にはコマ番号を入れるか（frames/eq-%04d.png）、末尾を .gif にして 1 枚のアニメーションにします。--figure では 1 コマに 1 イベント、または時刻順に積み重ね、最新のイベントに印を付けます。</translation>
    </message>
    <message>
        <source>each|build-up</source>
        <translation>each|build-up</translation>
    </message>
    <message>
        <source>The time between the frames of an animated GIF, in milliseconds (200 by default).</source>
        <translation>アニメーション GIF のコマの間隔（ミリ秒、既定は 200）。</translation>
    </message>
    <message>
        <source>MS</source>
        <translation>MS</translation>
    </message>
    <message>
        <source>Unknown frames &quot;%1&quot;: each or build-up.</source>
        <translation>不明なコマの描き方「%1」です。each か build-up を指定してください。</translation>
    </message>
    <message>
        <source>--frames draws every record: it goes with neither --record nor --all.</source>
        <translation>--frames は全記録を描くため、--record とも --all とも一緒に使えません。</translation>
    </message>
    <message>
        <source>--delay goes with one animated GIF only.</source>
        <translation>--delay はアニメーション GIF 1 枚のときだけ使えます。</translation>
    </message>
    <message>
        <source>Delay &quot;%1&quot; is not a time: 0 to 655350 milliseconds.</source>
        <translation>間隔「%1」は時間ではありません。0〜655350 ミリ秒を指定してください。</translation>
    </message>
    <message>
        <source>--delay goes with --frames only.</source>
        <translation>--delay は --frames と一緒にのみ使えます。</translation>
    </message>
    <message>
        <source>%1 is neither beside the program nor in %2</source>
        <translation>%1 がプログラムと同じフォルダにも %2 にもありません</translation>
    </message>
    <message>
        <source>the window could not be opened: %1</source>
        <translation>ウィンドウを開けませんでした：%1</translation>
    </message>
    <message>
        <source>%1 is neither a catalogue nor a list of twelve fields a record, so no list was written: %2</source>
        <translation>%1 はカタログでも、1 件 12 項目のリストでもないため、リストを書き出しませんでした：%2</translation>
    </message>
    <message>
        <source>The window does not read standard input: give it a file, or draw or convert a list on a pipe with --render - or --convert -.</source>
        <translation>ウィンドウは標準入力を読みません。ファイルを指定するか、パイプから来るリストは --render - または --convert - で描画または変換してください。</translation>
    </message>
    <message>
        <source>The unit of the input's depths, m or km, for a file that gives them in another unit than its format states (QuakeML states metres, the others kilometres).</source>
        <translation>入力の深さの単位 UNIT（m または km）。形式の定める単位と違う単位で深さを書いたファイルに使います（QuakeML はメートル、ほかの形式はキロメートルです）。</translation>
    </message>
    <message>
        <source>UNIT</source>
        <translation>UNIT</translation>
    </message>
    <message>
        <source>Unknown depth unit "%1": m or km.</source>
        <translation>深さの単位「%1」は使えません。m か km を指定してください。</translation>
    </message>
    <message>
        <source>The option &quot;%1&quot; goes with --figure only.</source>
        <translation>オプション「%1」は --figure と一緒にのみ使えます。</translation>
    </message>
    <message>
        <source>Draws a figure of every event of the catalogue or list in INPUT (- for standard input) that passes the filters, of any region at any size, and saves it as PDF, SVG or PNG (with its world file, NAME.pgw).</source>
        <translation>INPUT（- は標準入力）のカタログまたはリストのうち絞り込みを通るすべてのイベントを、任意の領域・任意の大きさの図版に描き、PDF、SVG、PNG（ワールドファイル NAME.pgw 付き）で保存します。</translation>
    </message>
    <message>
        <source>The option &quot;%1&quot; goes with --render or --figure only.</source>
        <translation>オプション「%1」は --render か --figure と一緒にのみ使えます。</translation>
    </message>
    <message>
        <source>The frames of a figure are PNG or GIF pictures, not PDF or SVG.</source>
        <translation>図版のコマは PNG か GIF の画像です。PDF や SVG にはできません。</translation>
    </message>
    <message>
        <source>With --figure, oblique (the viewer&apos;s bird&apos;s-eye view, hypocentres below their epicentres; the default), plan (epicentres on latitudes and longitudes) or section (a cross-section along --line, distance across and depth down; no world file).</source>
        <translation>--figure で、oblique（ビューアの鳥瞰図。震源を震央の下に描きます。既定）、plan（緯度経度上の震央）または section（--line に沿った断面図。横に距離、下に深さ。ワールドファイルはありません）。</translation>
    </message>
    <message>
        <source>VIEW</source>
        <translation>VIEW</translation>
    </message>
    <message>
        <source>With --figure, the size in pixels, WxH (1600x1200), or W alone for the height of the region&apos;s shape (800 by default).</source>
        <translation>--figure で、ピクセル単位の大きさ WxH（1600x1200）。W だけなら高さは領域の形から決まります（既定は 800）。</translation>
    </message>
    <message>
        <source>SIZE</source>
        <translation>SIZE</translation>
    </message>
    <message>
        <source>With --figure, the width in millimetres at the --dpi resolution, the height of the region&apos;s shape.</source>
        <translation>--figure で、--dpi の解像度でのミリメートル単位の幅。高さは領域の形から決まります。</translation>
    </message>
    <message>
        <source>MM</source>
        <translation>MM</translation>
    </message>
    <message>
        <source>With --figure, dots per inch (96 by default): lines are given in points, and a PDF&apos;s or SVG&apos;s page measures the pixels at it.</source>
        <translation>--figure で、1 インチあたりのドット数（既定は 96）。線の太さはポイントで決まり、PDF と SVG のページはこの解像度でのピクセル数の大きさになります。</translation>
    </message>
    <message>
        <source>With --figure, a cross-section&apos;s line from A to A&apos; in degrees, along the great circle: for --view section, or marked by --section-line.</source>
        <translation>--figure で、断面の測線 A–A′（度、大円に沿う）。--view section で使い、--section-line で地図に描きます。</translation>
    </message>
    <message>
        <source>LAT1,LON1,LAT2,LON2</source>
        <translation>LAT1,LON1,LAT2,LON2</translation>
    </message>
    <message>
        <source>With --line, the band on either side of the line whose events a section draws, in km.</source>
        <translation>--line で、断面に描くイベントの範囲とする測線の両側の幅（km）。</translation>
    </message>
    <message>
        <source>KM</source>
        <translation>KM</translation>
    </message>
    <message>
        <source>With --view section, the depth&apos;s scale over the distance&apos;s (1 by default).</source>
        <translation>--view section で、距離の縮尺に対する深さの縮尺の比（既定は 1）。</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>With --figure in plan or oblique view, marks --line and its --half-width band on the map.</source>
        <translation>--figure の plan または oblique 表示で、--line の測線と --half-width の幅を地図に描きます。</translation>
    </message>
    <message>
        <source>--figure needs the figure&apos;s file: -o FIGURE.pdf|.svg|.png.</source>
        <translation>--figure には図版のファイルが必要です: -o FIGURE.pdf|.svg|.png</translation>
    </message>
    <message>
        <source>--map and --region cannot go together.</source>
        <translation>--map と --region は同時に指定できません。</translation>
    </message>
    <message>
        <source>Unknown view &quot;%1&quot;: oblique, plan or section.</source>
        <translation>不明な表示「%1」: oblique、plan または section を指定してください。</translation>
    </message>
    <message>
        <source>Resolution &quot;%1&quot; is not a number of dots per inch from 10 to 2400.</source>
        <translation>解像度「%1」は 10 から 2400 までの 1 インチあたりのドット数ではありません。</translation>
    </message>
    <message>
        <source>--size and --width-mm cannot go together.</source>
        <translation>--size と --width-mm は同時に指定できません。</translation>
    </message>
    <message>
        <source>Size &quot;%1&quot; is not a figure&apos;s: each side from 1 to %2 pixels.</source>
        <translation>大きさ「%1」は図版の大きさではありません: 各辺 1 から %2 ピクセルです。</translation>
    </message>
    <message>
        <source>Width &quot;%1&quot; mm is not a figure&apos;s at %2 dots per inch: from one pixel to %3.</source>
        <translation>幅「%1」mm は %2 dpi で図版の幅になりません: 1 ピクセルから %3 ピクセルまでです。</translation>
    </message>
    <message>
        <source>The region &quot;%1&quot; cannot be framed: south below north, each side at least 0.001 degrees, and the figure at most %2 pixels a side.</source>
        <translation>領域「%1」は図版にできません: 南端は北端より南、各辺 0.001 度以上、図版は 1 辺 %2 ピクセル以下です。</translation>
    </message>
    <message>
        <source>Size &quot;%1&quot; is past a figure&apos;s %2 million pixels.</source>
        <translation>大きさ「%1」は図版の上限 %2 百万ピクセルを超えています。</translation>
    </message>
    <message>
        <source>--section-line marks a section on a map: it does not go with --view section.</source>
        <translation>--section-line は地図に断面の測線を描きます: --view section とは使えません。</translation>
    </message>
    <message>
        <source>A section is placed by its line: --map and --region do not go with --view section.</source>
        <translation>断面の位置は測線で決まります: --map と --region は --view section とは使えません。</translation>
    </message>
    <message>
        <source>--exaggeration goes with --view section only.</source>
        <translation>--exaggeration は --view section と一緒にのみ使えます。</translation>
    </message>
    <message>
        <source>--line and --half-width go with --view section or --section-line.</source>
        <translation>--line と --half-width は --view section か --section-line と一緒にのみ使えます。</translation>
    </message>
    <message>
        <source>%1 needs its line and band: --line LAT1,LON1,LAT2,LON2 --half-width KM.</source>
        <translation>%1 には測線と幅が必要です: --line LAT1,LON1,LAT2,LON2 --half-width KM</translation>
    </message>
    <message>
        <source>Line &quot;%1&quot; is not four numbers: LAT1,LON1,LAT2,LON2 in degrees.</source>
        <translation>測線「%1」は 4 つの数ではありません: LAT1,LON1,LAT2,LON2（度）。</translation>
    </message>
    <message>
        <source>Half-width &quot;%1&quot; is not a distance: a number of km more than 0.</source>
        <translation>幅「%1」は距離ではありません: 0 より大きい km の数です。</translation>
    </message>
    <message>
        <source>Exaggeration &quot;%1&quot; is not a factor: a number more than 0.</source>
        <translation>強調率「%1」は倍率ではありません: 0 より大きい数です。</translation>
    </message>
    <message>
        <source>--frames draws maps: it does not go with --view section.</source>
        <translation>--frames は地図を描きます。--view section とは一緒に使えません。</translation>
    </message>
    <message>
        <source>Draws one picture for each record: each as --record draws it, build-up with the records before it, as stepping down with STAY ticked does. The picture&apos;s name holds the frame&apos;s number (frames/eq-%04d.png), or ends in .gif for one animated picture.</source>
        <translation>記録ごとに 1 枚ずつ図を描きます。each は --record と同じく 1 件ずつ、build-up は STAY にチェックを入れて進めたときと同じく、それまでの記録を重ねて描きます。図の名前にはコマ番号を入れるか（frames/eq-%04d.png）、末尾を .gif にして 1 枚のアニメーションにします。</translation>
    </message>
    <message>
        <source>With --figure, oblique (the viewer&apos;s bird&apos;s-eye view, hypocentres below their epicentres; the default) or plan (epicentres on latitudes and longitudes).</source>
        <translation>--figure で、oblique（ビューアの鳥瞰図。震源を震央の下に描きます。既定）または plan（緯度経度上の震央）。</translation>
    </message>
    <message>
        <source>Unknown view &quot;%1&quot;: oblique or plan.</source>
        <translation>不明な表示「%1」: oblique か plan を指定してください。</translation>
    </message>
    <message>
        <source>With --figure, the title above the map (by default the time range and the count of the events drawn).</source>
        <translation>--figure で、地図の上に書く題（既定は描いたイベントの期間と件数）。</translation>
    </message>
    <message>
        <source>TEXT</source>
        <translation>TEXT</translation>
    </message>
    <message>
        <source>With --figure, all (the default: frame ticks, scale bar, colour bar, magnitude legend, title and attribution around the map) or none (the map alone).</source>
        <translation>--figure で、all（既定: 枠の目盛、縮尺、カラーバー、マグニチュードの凡例、題、出典を地図の周りに描く）か none（地図だけ）。</translation>
    </message>
    <message>
        <source>WHICH</source>
        <translation>WHICH</translation>
    </message>
    <message>
        <source>Unknown legend &quot;%1&quot;: all or none.</source>
        <translation>不明な凡例「%1」: all か none を指定してください。</translation>
    </message>
    <message>
        <source>With --figure, colours the events by depth (the default), by time (oldest to newest) or none (one colour).</source>
        <translation>--figure で、イベントを深さ（既定）、時刻（古いものから新しいものへ）で色分けするか、none で 1 色にします。</translation>
    </message>
    <message>
        <source>BY</source>
        <translation>BY</translation>
    </message>
    <message>
        <source>With --figure, depth classes in km, one colour each: rising bounds separated by commas (0,30,70,150,300,700).</source>
        <translation>--figure で、深さの階級（km）。階級ごとに 1 色: 昇順の境界をコンマで区切ります（0,30,70,150,300,700）。</translation>
    </message>
    <message>
        <source>KM,KM,...</source>
        <translation>KM,KM,...</translation>
    </message>
    <message>
        <source>With --figure, labels (magnitude and depth) for all events or for those of magnitude N and more (MN, M6); none by default. A label that would overprint another is left out.</source>
        <translation>--figure で、ラベル（マグニチュードと深さ）を all ですべてのイベントに、MN（M6 など）でマグニチュード N 以上のイベントに付けます。既定はなし。ほかと重なるラベルは省きます。</translation>
    </message>
    <message>
        <source>Unknown colouring &quot;%1&quot;: depth, time or none.</source>
        <translation>不明な色分け「%1」: depth、time、none のいずれかを指定してください。</translation>
    </message>
    <message>
        <source>Depth steps &quot;%1&quot; are not depth classes: at least two numbers of km, rising, separated by commas (0,30,70,150,300,700).</source>
        <translation>深さの階級「%1」は使えません: km の数を 2 つ以上、昇順にコンマで区切って指定してください（0,30,70,150,300,700）。</translation>
    </message>
    <message>
        <source>Unknown labels &quot;%1&quot;: all, or M and a magnitude (M6) for those of it and more.</source>
        <translation>不明なラベル指定「%1」: all か、M とマグニチュード（M6 でその値以上）を指定してください。</translation>
    </message>
</context>
<context>
    <name>Conversion</name>
    <message>
        <source>%1 is not a catalogue (it is %2): the filters apply to catalogues only.</source>
        <translation>%1はカタログではありません（%2です）。絞り込み条件はカタログにのみ使えます。</translation>
    </message>
    <message>
        <source>%1 looks like %2, but --format %3 reads it as the viewer's own list, unconverted.</source>
        <translation>%1 は%2のようですが、--format %3 により変換せずにこのツール自身のリストとして読みます。</translation>
    </message>
    <message>
        <source>%1 is not a catalogue (it is %2): the depth unit applies to catalogues only.</source>
        <translation>%1はカタログではありません（%2です）。深さの単位はカタログにのみ指定できます。</translation>
    </message>
</context>
<context>
    <name>FdsnFetch</name>
    <message>
        <source>an HTML page</source>
        <translation>HTML ページ</translation>
    </message>
    <message>
        <source>an HTML page titled &quot;%1&quot;</source>
        <translation>「%1」という題の HTML ページ</translation>
    </message>
    <message>
        <source>an HTML page (%1)</source>
        <translation>HTML ページ（%1）</translation>
    </message>
    <message>
        <source>an HTML page (%1) titled &quot;%2&quot;</source>
        <translation>「%2」という題の HTML ページ（%1）</translation>
    </message>
    <message>
        <source>an empty answer</source>
        <translation>空の応答</translation>
    </message>
    <message>
        <source>text beginning &quot;%1&quot;</source>
        <translation>「%1」で始まるテキスト</translation>
    </message>
    <message>
        <source>an answer that ends inside a line, cut off after %1 bytes</source>
        <translation>行の途中で終わる応答（%1 バイトで途切れています）</translation>
    </message>
    <message>
        <source>there was no query to send</source>
        <translation>送る問い合わせがありませんでした</translation>
    </message>
    <message>
        <source>the query was redirected too often (more than %1 times)</source>
        <translation>問い合わせのリダイレクトが多すぎます（%1 回を超えました）</translation>
    </message>
    <message>
        <source>the query was redirected from https to plain http, which is not followed</source>
        <translation>問い合わせが https から暗号化のない http へリダイレクトされたため、従いませんでした</translation>
    </message>
    <message>
        <source>an answer cut off after %1 bytes (%2)</source>
        <translation>%1 バイトで途切れた応答（%2）</translation>
    </message>
    <message>
        <source>the service redirected the query (HTTP %1) without saying where to</source>
        <translation>サービスは転送先を示さずに問い合わせを転送しました（HTTP %1）</translation>
    </message>
    <message>
        <source>the service redirected the query to &quot;%1&quot;, which is not followed: only http and https addresses are</source>
        <translation>サービスは問い合わせを「%1」へ転送しましたが、http と https 以外のアドレスへの転送には従いません</translation>
    </message>
    <message>
        <source>the query was redirected to %1, which failed: %2</source>
        <translation>問い合わせは %1 へ転送されましたが、失敗しました：%2</translation>
    </message>
    <message>
        <source>the service sent an interim answer (HTTP %1) and no answer after it</source>
        <translation>サービスは中間応答（HTTP %1）だけを送り、本来の応答を送りませんでした</translation>
    </message>
    <message>
        <source>an answer of HTTP status %1, which means nothing here</source>
        <translation>ここでは意味を持たない HTTP ステータス %1 の応答</translation>
    </message>
    <message>
        <source>an answer compressed with %1 that could not be decompressed after %2 bytes: damaged, cut off, or inflating far beyond what was sent</source>
        <translation>%1 で圧縮された応答を %2 バイトの後で展開できませんでした（壊れているか、途切れているか、送られた量をはるかに超えて膨らむもの）</translation>
    </message>
</context>
<context>
    <name>FdsnQuery</name>
    <message>
        <source>Give both ends of the time range.</source>
        <translation>期間の開始と終了を両方指定してください。</translation>
    </message>
    <message>
        <source>The time range ends before it begins.</source>
        <translation>期間の終了が開始より前になっています。</translation>
    </message>
    <message>
        <source>There is no map %1: the maps are 1 to %2.</source>
        <translation>地図 %1 はありません。地図は 1〜%2 です。</translation>
    </message>
    <message>
        <source>The latitudes of the box must run from south to north within -90 to 90.</source>
        <translation>範囲の緯度は -90〜90 の間で、南から北の順に指定してください。</translation>
    </message>
    <message>
        <source>The magnitude and the depths must be numbers.</source>
        <translation>マグニチュードと深さは数値で指定してください。</translation>
    </message>
    <message>
        <source>The least depth is greater than the greatest depth.</source>
        <translation>深さの最小値が最大値より大きくなっています。</translation>
    </message>
    <message>
        <source>The number of events must be at least 1.</source>
        <translation>地震の件数は 1 以上にしてください。</translation>
    </message>
    <message>
        <source>The longitudes of the box must be within -180 to 360.</source>
        <translation>範囲の経度は -180〜360 の値にしてください。</translation>
    </message>
</context>
<context>
    <name>FdsnServices</name>
    <message>
        <source>USGS (U.S. Geological Survey)</source>
        <translation>USGS（アメリカ地質調査所）</translation>
    </message>
    <message>
        <source>EMSC (European-Mediterranean Seismological Centre)</source>
        <translation>EMSC（欧州地中海地震学センター）</translation>
    </message>
    <message>
        <source>ISC (International Seismological Centre)</source>
        <translation>ISC（国際地震センター）</translation>
    </message>
    <message>
        <source>IRIS / EarthScope</source>
        <translation>IRIS / EarthScope</translation>
    </message>
    <message>
        <source>INGV (Istituto Nazionale di Geofisica e Vulcanologia)</source>
        <translation>INGV（イタリア国立地球物理学火山学研究所）</translation>
    </message>
    <message>
        <source>GFZ GEOFON (GFZ Helmholtz Centre for Geosciences)</source>
        <translation>GFZ GEOFON（GFZ ヘルムホルツ地球科学センター）</translation>
    </message>
    <message>
        <source>Name a service (%1) or give a service&apos;s address ending in %2.</source>
        <translation>サービス名（%1）か、%2 で終わるサービスのアドレスを指定してください。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is neither a known service (%2) nor a web address.</source>
        <translation>「%1」は既知のサービス（%2）でも Web アドレスでもありません。</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: a service&apos;s address begins with https:// or http://.</source>
        <translation>「%1」：サービスのアドレスは https:// か http:// で始まります。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; names no host.</source>
        <translation>「%1」にはホスト名がありません。</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: give the service&apos;s base address alone, without a query, a fragment or a user name.</source>
        <translation>「%1」：クエリ、フラグメント、ユーザー名を付けずに、サービスのベースアドレスだけを指定してください。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not end in %2: give the service&apos;s base address, as https://earthquake.usgs.gov/fdsnws/event/1/.</source>
        <translation>「%1」は %2 で終わっていません。https://earthquake.usgs.gov/fdsnws/event/1/ のように、サービスのベースアドレスを指定してください。</translation>
    </message>
</context>
<context>
    <name>FetchDialog</name>
    <message>
        <source>Fetch events</source>
        <translation>地震の取得</translation>
    </message>
    <message>
        <source>An FDSN event service: one of the list, or the base URL of another, ending in /fdsnws/event/1/.</source>
        <translation>FDSN のイベントサービス。一覧から選ぶか、ほかのサービスの /fdsnws/event/1/ で終わるベース URL を入力します。</translation>
    </message>
    <message>
        <source>Service:</source>
        <translation>サービス：</translation>
    </message>
    <message>
        <source>The last day</source>
        <translation>過去 1 日</translation>
    </message>
    <message>
        <source>The last week</source>
        <translation>過去 1 週間</translation>
    </message>
    <message>
        <source>The last month (30 days)</source>
        <translation>過去 1 か月（30 日）</translation>
    </message>
    <message>
        <source>From – to</source>
        <translation>期間を指定</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>期間：</translation>
    </message>
    <message>
        <source>Times in:</source>
        <translation>時刻の基準：</translation>
    </message>
    <message>
        <source>Fetch</source>
        <translation>取得</translation>
    </message>
    <message>
        <source>A date, or a date and time: 2024-01-01, 2024-01-01 16:10, 2024-01-01 16:10:09.</source>
        <translation>日付、または日付と時刻：2024-01-01、2024-01-01 16:10、2024-01-01 16:10:09。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a date and time such as 2024-01-01 or 2024-01-01 16:10.</source>
        <translation>「%1」は 2024-01-01 や 2024-01-01 16:10 のような日付と時刻ではありません。</translation>
    </message>
</context>
<context>
    <name>FetchFlow</name>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Nothing was loaded.</source>
        <translation>何も読み込みませんでした。</translation>
    </message>
    <message>
        <source>Fetching events from %1…</source>
        <translation>%1 から地震を取得中…</translation>
    </message>
    <message>
        <source>Fetching events from %1… %2 kB received</source>
        <translation>%1 から地震を取得中… %2 kB 受信</translation>
    </message>
</context>
<context>
    <name>FetchResult</name>
    <message>
        <source>Fetched %1 from %2.</source>
        <translation>%2 から %1 を取得しました。</translation>
    </message>
    <message>
        <source>%1 has no events that match the query.</source>
        <translation>%1 には条件に合う地震がありません。</translation>
    </message>
    <message>
        <source>The answer from %1 is larger than %2; the fetch was stopped.</source>
        <translation>%1 からの応答が %2 を超えたため、取得を中止しました。</translation>
    </message>
    <message>
        <source>%1 did not answer with an event list in FDSN text: %2.</source>
        <translation>%1 の応答は FDSN テキストの地震リストではありませんでした：%2。</translation>
    </message>
    <message>
        <source>Could not fetch from %1: %2</source>
        <translation>%1 から取得できませんでした：%2</translation>
    </message>
    <message>
        <source>The fetch was cancelled.</source>
        <translation>取得を取り消しました。</translation>
    </message>
    <message>
        <source>%1 is busy and turned the query away (HTTP 429); try again later</source>
        <translation>%1 は混雑のため問い合わせを断りました（HTTP 429、時間をおいてもう一度お試しください）</translation>
    </message>
    <message>
        <source>%1 is unavailable at the moment (HTTP 503); try again later</source>
        <translation>%1 は現在利用できません（HTTP 503、時間をおいてもう一度お試しください）</translation>
    </message>
    <message>
        <source>%1 failed on the query with an error of its own (HTTP %2)</source>
        <translation>%1 はサービス側のエラーで問い合わせに応えられませんでした（HTTP %2）</translation>
    </message>
    <message>
        <source>%1 refused the query (HTTP %2)</source>
        <translation>%1 が問い合わせを拒否しました（HTTP %2）</translation>
    </message>
    <message>
        <source>%1.</source>
        <translation>%1。</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>%1 could not be reached in %2 s; the fetch was given up.</source>
        <translation>%1 に %2 秒以内に接続できなかったため、取得を中止しました。</translation>
    </message>
    <message>
        <source>%1 sent no complete answer in %2 s after the query; the fetch was given up.</source>
        <translation>問い合わせから %2 秒以内に %1 から完全な応答がなかったため、取得を中止しました。</translation>
    </message>
    <message>
        <source>%1 stopped sending: nothing more for %2 s after %3; the fetch was given up.</source>
        <translation>%1 からの送信が %3 の受信後 %2 秒間止まったため、取得を中止しました。</translation>
    </message>
    <message>
        <source>%1 did not finish its answer within %2 s, the longest a fetch may take (%3 received); the fetch was given up.</source>
        <translation>%1 の応答が取得の上限時間 %2 秒以内に終わらなかったため（%3 受信済み）、取得を中止しました。</translation>
    </message>
</context>
<context>
    <name>FigureDialog</name>
    <message>
        <source>Figure</source>
        <translation>図版</translation>
    </message>
    <message numerus="yes">
        <source>The records loaded (%n)</source>
        <translation>
            <numerusform>読み込んだレコード（%n 件）</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Every event of the last import or fetch (%n)</source>
        <translation>
            <numerusform>直前の取り込みまたは取得のすべてのイベント（%n 件）</numerusform>
        </translation>
    </message>
    <message>
        <source>Events:</source>
        <translation>イベント:</translation>
    </message>
    <message>
        <source>The current map&apos;s (map %1)</source>
        <translation>現在の地図（地図 %1）</translation>
    </message>
    <message>
        <source>A box of latitudes and longitudes</source>
        <translation>緯度経度の範囲</translation>
    </message>
    <message>
        <source>The events&apos; extent</source>
        <translation>イベントの範囲</translation>
    </message>
    <message>
        <source>Region:</source>
        <translation>領域:</translation>
    </message>
    <message>
        <source>S</source>
        <translation>南</translation>
    </message>
    <message>
        <source>N</source>
        <translation>北</translation>
    </message>
    <message>
        <source>W</source>
        <translation>西</translation>
    </message>
    <message>
        <source>E</source>
        <translation>東</translation>
    </message>
    <message>
        <source>Box (degrees):</source>
        <translation>範囲（度）:</translation>
    </message>
    <message>
        <source>Oblique (hypocentres below their epicentres)</source>
        <translation>鳥瞰図（震源を震央の下に）</translation>
    </message>
    <message>
        <source>Plan (epicentres)</source>
        <translation>平面図（震央）</translation>
    </message>
    <message>
        <source>View:</source>
        <translation>表示:</translation>
    </message>
    <message>
        <source>pixels at</source>
        <translation>ピクセル、解像度</translation>
    </message>
    <message>
        <source>dpi</source>
        <translation>dpi</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>大きさ:</translation>
    </message>
    <message>
        <source>Save as…</source>
        <translation>名前を付けて保存…</translation>
    </message>
    <message>
        <source>This region cannot be framed: south below north, each side at least 0.001 degrees (and events to frame, for the events&apos; extent).</source>
        <translation>この領域は図版にできません: 南端は北端より南、各辺 0.001 度以上です（イベントの範囲では、イベントが必要です）。</translation>
    </message>
    <message numerus="yes">
        <source>%n event(s) on the figure</source>
        <translation>
            <numerusform>図版上のイベント %n 件</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n off it</source>
        <translation>
            <numerusform>図版外 %n 件</numerusform>
        </translation>
    </message>
    <message>
        <source>Save figure as</source>
        <translation>図版を保存</translation>
    </message>
    <message>
        <source>PDF (*.pdf);;SVG (*.svg);;PNG with world file (*.png)</source>
        <translation>PDF (*.pdf);;SVG (*.svg);;ワールドファイル付き PNG (*.png)</translation>
    </message>
    <message>
        <source>Cross-section along a line</source>
        <translation>測線に沿った断面</translation>
    </message>
    <message>
        <source>Mark the section&apos;s line on the map</source>
        <translation>地図に断面の測線を描く</translation>
    </message>
    <message>
        <source> km</source>
        <translation> km</translation>
    </message>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>A′</source>
        <translation>A′</translation>
    </message>
    <message>
        <source>half-width</source>
        <translation>片側の幅</translation>
    </message>
    <message>
        <source>vertical</source>
        <translation>鉛直倍率</translation>
    </message>
    <message>
        <source>Section line:</source>
        <translation>断面の測線:</translation>
    </message>
    <message>
        <source>By depth</source>
        <translation>深さで色分け</translation>
    </message>
    <message>
        <source>By time</source>
        <translation>時刻で色分け</translation>
    </message>
    <message>
        <source>One colour</source>
        <translation>単色</translation>
    </message>
    <message>
        <source>depth classes in km, e.g. 0,30,70,150,300,700</source>
        <translation>深さの区切り（km）、例: 0,30,70,150,300,700</translation>
    </message>
    <message>
        <source>Colour:</source>
        <translation>色:</translation>
    </message>
    <message>
        <source>None</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>Every event</source>
        <translation>すべてのイベント</translation>
    </message>
    <message>
        <source>Events of at least</source>
        <translation>次の規模以上のイベント</translation>
    </message>
    <message>
        <source>Legend, scale, axes and attribution</source>
        <translation>凡例・縮尺・目盛・出典</translation>
    </message>
    <message>
        <source>Labels:</source>
        <translation>ラベル:</translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>表題:</translation>
    </message>
    <message>
        <source>the time range and the count of events</source>
        <translation>期間とイベント数</translation>
    </message>
    <message>
        <source>The depth classes &quot;%1&quot; are not at least two rising numbers of km, separated by commas.</source>
        <translation>深さの区切り「%1」は、コンマで区切った 2 つ以上の増加する km の数ではありません。</translation>
    </message>
    <message>
        <source>The section cannot be drawn at this size: its plot would be under a pixel high or wide; change the size or the exaggeration.</source>
        <translation>この大きさでは断面図を描けません: 図の部分の高さか幅が 1 ピクセルに満たなくなります。大きさか鉛直強調を変えてください。</translation>
    </message>
</context>
<context>
    <name>FigureFile</name>
    <message>
        <source>The figure &quot;%1&quot; was not saved: its name must end in .pdf, .svg or .png.</source>
        <translation>図版「%1」は保存されませんでした: 名前の末尾は .pdf、.svg、.png のいずれかにしてください。</translation>
    </message>
    <message>
        <source>Earthquake figure</source>
        <translation>地震の図版</translation>
    </message>
    <message>
        <source>the PDF could not be made</source>
        <translation>PDF を作れませんでした</translation>
    </message>
    <message>
        <source>the SVG could not be made</source>
        <translation>SVG を作れませんでした</translation>
    </message>
    <message>
        <source>The figure &quot;%1&quot; could not be saved: there is not enough memory for %2 x %3 pixels</source>
        <translation>図版「%1」を保存できませんでした: %2 x %3 ピクセルの画像に足りるメモリがありません</translation>
    </message>
    <message>
        <source>The world file &quot;%1&quot; could not be saved: %2 (the figure &quot;%3&quot; was)</source>
        <translation>ワールドファイル「%1」を保存できませんでした: %2（図版「%3」は保存しました）</translation>
    </message>
    <message>
        <source>The figure &quot;%1&quot; could not be saved: %2</source>
        <translation>図版「%1」を保存できませんでした: %2</translation>
    </message>
</context>
<context>
    <name>FigureFrames</name>
    <message>
        <source>The frames of a figure are PNG or GIF pictures: &quot;%1&quot; is neither.</source>
        <translation>図版のコマは PNG か GIF の画像です。「%1」はどちらでもありません。</translation>
    </message>
    <message numerus="yes">
        <source>%1 events in %n frame(s), about %2 a frame: a figure&apos;s frames are at most %3.</source>
        <translation>
            <numerusform>%1 件のイベントを %n コマに描きました（1 コマに約 %2 件）。図版のコマは最大 %3 です。</numerusform>
        </translation>
    </message>
    <message>
        <source>The frames &quot;%1&quot; could not be drawn: there is not enough memory for %2 x %3 pixels</source>
        <translation>コマ「%1」を描けませんでした。%2 x %3 ピクセル分のメモリがありません</translation>
    </message>
    <message>
        <source>The frames &quot;%1&quot; could not be drawn: out of memory</source>
        <translation>コマ「%1」を描けませんでした。メモリが足りません</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) numbered above %1 are left from an earlier run in &quot;%2&quot;: they are not frames of this one.</source>
        <translation>
            <numerusform>%1 より大きい番号のファイルが %n 個、前の実行から「%2」に残っています。今回のフレームではありません。</numerusform>
        </translation>
    </message>
    <message>
        <source>JST</source>
        <translation>JST</translation>
    </message>
    <message>
        <source>UTC</source>
        <translation>UTC</translation>
    </message>
</context>
<context>
    <name>FigureJob</name>
    <message numerus="yes">
        <source>%n record(s) without a latitude and longitude that read as numbers left out.</source>
        <translation>
            <numerusform>数として読める緯度経度のない %n 件のレコードを除きました。</numerusform>
        </translation>
    </message>
    <message>
        <source>no events: none passes the filters, so no figure was written.</source>
        <translation>イベントがありません: 絞り込みを通るものがないため、図版は書き出していません。</translation>
    </message>
    <message>
        <source>The figure cannot be framed: a side would be past %1 pixels (or the figure past %2 million pixels), or the region is not a box of latitudes and longitudes.</source>
        <translation>図版にできません: 1 辺が %1 ピクセルを超える（または図版が %2 百万ピクセルを超える）か、領域が緯度経度の範囲ではありません。</translation>
    </message>
    <message numerus="yes">
        <source>%n event(s) lie off the figure: only their marks that reach into it are drawn.</source>
        <translation>
            <numerusform>%n 件のイベントが図版の外にあります: 図版にかかる印だけを描きました。</numerusform>
        </translation>
    </message>
    <message>
        <source>The section cannot be drawn at this size: its plot would be under a pixel high or wide, or the figure past %1 pixels a side or %2 million pixels; change --size or --exaggeration.</source>
        <translation>この大きさでは断面図を描けません: 図の部分が 1 ピクセルに満たないか、図版が 1 辺 %1 ピクセルまたは %2 百万ピクセルを超えます。--size か --exaggeration を変えてください。</translation>
    </message>
    <message numerus="yes">
        <source>%n event(s) lie outside the section&apos;s band and are not drawn.</source>
        <translation>
            <numerusform>%n 件のイベントが断面の幅の外にあるため描いていません。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n event(s) in the section&apos;s band have no depth and are not drawn.</source>
        <translation>
            <numerusform>断面の幅の中の %n 件のイベントは深さがないため描いていません。</numerusform>
        </translation>
    </message>
    <message>
        <source>The world file &quot;%1&quot; beside the section is an earlier figure&apos;s: a section has none.</source>
        <translation>断面図の横のワールドファイル「%1」は以前の図版のものです: 断面図にはワールドファイルはありません。</translation>
    </message>
    <message numerus="yes">
        <source>%n label(s) left out: each would have overprinted another label or a labelled symbol, or reached past the map.</source>
        <translation>
            <numerusform>%n 件のラベルを省きました: ほかのラベルかラベル付きの記号に重なるか、地図の外にはみ出すためです。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n label(s) left out: each would have overprinted another label or a labelled symbol, or reached past the section&apos;s plot.</source>
        <translation>
            <numerusform>%n 件のラベルを省きました: ほかのラベルかラベル付きの記号に重なるか、断面図の枠の外にはみ出すためです。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FigureSection</name>
    <message>
        <source>%1, %2</source>
        <translation>%1、%2</translation>
    </message>
    <message>
        <source>%1°N</source>
        <translation>北緯%1°</translation>
    </message>
    <message>
        <source>%1°S</source>
        <translation>南緯%1°</translation>
    </message>
    <message>
        <source>%1°E</source>
        <translation>東経%1°</translation>
    </message>
    <message>
        <source>%1°W</source>
        <translation>西経%1°</translation>
    </message>
    <message>
        <source>Vertical exaggeration 1:1</source>
        <translation>鉛直強調 1:1</translation>
    </message>
    <message>
        <source>Vertical exaggeration ×%1</source>
        <translation>鉛直強調 ×%1</translation>
    </message>
    <message>
        <source>Distance from A (km)</source>
        <translation>A からの距離（km）</translation>
    </message>
    <message>
        <source>Depth (km)</source>
        <translation>深さ（km）</translation>
    </message>
</context>
<context>
    <name>SectionGeometry</name>
    <message>
        <source>A section&apos;s line needs four numbers: LAT1,LON1,LAT2,LON2 in degrees.</source>
        <translation>断面の測線には 4 つの数が必要です: LAT1,LON1,LAT2,LON2（度）。</translation>
    </message>
    <message>
        <source>A section&apos;s line cannot have a latitude past ±90°.</source>
        <translation>断面の測線の緯度は ±90° を超えられません。</translation>
    </message>
    <message>
        <source>A section&apos;s half-width must be a number of km more than 0.</source>
        <translation>断面の幅は 0 より大きい km の数でなければなりません。</translation>
    </message>
    <message>
        <source>A section&apos;s vertical exaggeration must be a number more than 0.</source>
        <translation>断面の鉛直強調は 0 より大きい数でなければなりません。</translation>
    </message>
    <message>
        <source>A section&apos;s line has no length: A and A′ are the same point.</source>
        <translation>断面の測線に長さがありません: A と A′ が同じ点です。</translation>
    </message>
    <message>
        <source>A section&apos;s line cannot join opposite points of the Earth: every great circle joins them.</source>
        <translation>断面の測線は地球の正反対の 2 点を結べません: どの大円もその 2 点を通ります。</translation>
    </message>
</context>
<context>
    <name>FileFailure</name>
    <message>
        <source>Could not create the file &quot;%1&quot;.</source>
        <translation>ファイル「%1」を作成できませんでした。</translation>
    </message>
    <message>
        <source>Could not write the file &quot;%1&quot;.</source>
        <translation>ファイル「%1」に書き込めませんでした。</translation>
    </message>
    <message>
        <source>Could not read the file &quot;%1&quot;.</source>
        <translation>ファイル「%1」を読み込めませんでした。</translation>
    </message>
    <message>
        <source>Error %1: %2</source>
        <translation>エラー %1：%2</translation>
    </message>
    <message>
        <source>A folder has the scratch file&apos;s name: remove or rename it, then load again.</source>
        <translation>作業ファイルと同じ名前のフォルダがあります。削除するか名前を変えてから、もう一度読み込んでください。</translation>
    </message>
    <message>
        <source>The scratch file &quot;%1&quot; is a symbolic link. The list is not written through it, since that would overwrite the file it points to.</source>
        <translation>作業ファイル「%1」はシンボリックリンクです。リンク先のファイルを上書きしてしまうため、リストは書き込みませんでした。</translation>
    </message>
    <message>
        <source>The scratch file &quot;%1&quot; is a named pipe, not a regular file.</source>
        <translation>作業ファイル「%1」は名前付きパイプで、通常のファイルではありません。</translation>
    </message>
    <message>
        <source>The scratch file &quot;%1&quot; is a socket, not a regular file.</source>
        <translation>作業ファイル「%1」はソケットで、通常のファイルではありません。</translation>
    </message>
    <message>
        <source>The scratch file &quot;%1&quot; is a device, not a regular file.</source>
        <translation>作業ファイル「%1」はデバイスで、通常のファイルではありません。</translation>
    </message>
    <message>
        <source>The scratch file &quot;%1&quot; is not a regular file.</source>
        <translation>作業ファイル「%1」は通常のファイルではありません。</translation>
    </message>
    <message>
        <source>Remove it (or rename it), then load again.</source>
        <translation>これを削除（または名前を変更）してから、もう一度読み込んでください。</translation>
    </message>
    <message>
        <source>Try again in a moment.</source>
        <translation>しばらくしてから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>The scratch file &quot;%1&quot; was replaced by another file while the list was being loaded.</source>
        <translation>リストの読み込み中に、作業ファイル「%1」が別のファイルに置き換えられました。</translation>
    </message>
    <message>
        <source>Load again.</source>
        <translation>もう一度読み込んでください。</translation>
    </message>
    <message>
        <source>The scratch file &quot;%1&quot; has other names (hard links). The list is not written into it, since that would overwrite the files of those names too.</source>
        <translation>作業ファイル「%1」には別の名前（ハードリンク）があります。その名前のファイルも上書きしてしまうため、リストは書き込みませんでした。</translation>
    </message>
    <message>
        <source>The scratch file &quot;%1&quot; belongs to another user, who could read or change the lists loaded through it.</source>
        <translation>作業ファイル「%1」はほかのユーザーの所有です。そのユーザーは、このファイルを通して読み込むリストを読んだり書き換えたりできます。</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot;, which holds the scratch file, belongs to another user, who could read or change the lists loaded through it.</source>
        <translation>作業ファイルのあるフォルダ「%1」はほかのユーザーの所有です。そのユーザーは、作業ファイルを通して読み込むリストを読んだり書き換えたりできます。</translation>
    </message>
    <message>
        <source>Remove it (or rename it), then load again: it is made anew, for you alone.</source>
        <translation>これを削除（または名前を変更）してから、もう一度読み込んでください。あなた専用に新しく作られます。</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot;, which holds the scratch file, can be opened by other users, who could read or change the lists loaded through it.</source>
        <translation>作業ファイルのあるフォルダ「%1」はほかのユーザーも開けます。ほかのユーザーが、作業ファイルを通して読み込むリストを読んだり書き換えたりできます。</translation>
    </message>
    <message>
        <source>Make it yours alone (chmod 700 &quot;%1&quot;), then load again.</source>
        <translation>自分専用にしてから（chmod 700 &quot;%1&quot;）、もう一度読み込んでください。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a file, not a folder, so the scratch file cannot be made in it.</source>
        <translation>「%1」はフォルダではなくファイルのため、その中に作業ファイルを作れません。</translation>
    </message>
    <message>
        <source>The scratch file &quot;%1&quot; is in use by another program, which did not let go of it within %2 seconds.</source>
        <translation>作業ファイル「%1」はほかのプログラムが使用中で、%2 秒以内に解放されませんでした。</translation>
    </message>
    <message>
        <source>Could not create the folder &quot;%1&quot;.</source>
        <translation>フォルダ「%1」を作成できませんでした。</translation>
    </message>
    <message>
        <source>The scratch file is kept there: set XDG_CACHE_HOME to a folder you can write, then load again.</source>
        <translation>作業ファイルはこのフォルダに置かれます。書き込めるフォルダを XDG_CACHE_HOME に設定してから、もう一度読み込んでください。</translation>
    </message>
    <message>
        <source>Remove it (or rename it), or set XDG_CACHE_HOME to a folder of yours, then load again.</source>
        <translation>削除する（または名前を変える）か、ご自分のフォルダを XDG_CACHE_HOME に設定してから、もう一度読み込んでください。</translation>
    </message>
</context>
<context>
    <name>FilterFields</name>
    <message>
        <source>central Ryukyu Islands</source>
        <translation>琉球諸島中部</translation>
    </message>
    <message>
        <source>Kyushu</source>
        <translation>九州</translation>
    </message>
    <message>
        <source>Shikoku, Kinki and Chugoku</source>
        <translation>四国・近畿・中国</translation>
    </message>
    <message>
        <source>central Honshu</source>
        <translation>本州中部</translation>
    </message>
    <message>
        <source>northern Honshu</source>
        <translation>本州北部</translation>
    </message>
    <message>
        <source>Hokkaido</source>
        <translation>北海道</translation>
    </message>
    <message>
        <source>the Far East</source>
        <translation>極東</translation>
    </message>
    <message>
        <source>This map (%1: %2)</source>
        <translation>この地図（%1：%2）</translation>
    </message>
    <message>
        <source>Map %1: %2</source>
        <translation>地図 %1：%2</translation>
    </message>
    <message>
        <source>A box of latitudes and longitudes</source>
        <translation>緯度・経度の範囲</translation>
    </message>
    <message>
        <source>Everywhere</source>
        <translation>全域</translation>
    </message>
    <message>
        <source>Region:</source>
        <translation>地域：</translation>
    </message>
    <message>
        <source>S</source>
        <translation>南</translation>
    </message>
    <message>
        <source>N</source>
        <translation>北</translation>
    </message>
    <message>
        <source>W</source>
        <translation>西</translation>
    </message>
    <message>
        <source>E</source>
        <translation>東</translation>
    </message>
    <message>
        <source>Degrees north (S, N) and east (W, E); a west above the east crosses 180°.</source>
        <translation>南・北は北緯、西・東は東経（度）。西が東より大きいときは 180° をまたぎます。</translation>
    </message>
    <message>
        <source>at least</source>
        <translation>最小</translation>
    </message>
    <message>
        <source>Magnitude:</source>
        <translation>マグニチュード：</translation>
    </message>
    <message>
        <source> km</source>
        <translation> km</translation>
    </message>
    <message>
        <source>from</source>
        <translation>最小</translation>
    </message>
    <message>
        <source>to</source>
        <translation>最大</translation>
    </message>
    <message>
        <source>Depth:</source>
        <translation>深さ：</translation>
    </message>
    <message>
        <source>JST (UTC+9)</source>
        <translation>JST（UTC+9）</translation>
    </message>
    <message>
        <source>UTC</source>
        <translation>UTC</translation>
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
    <message>
        <source>&quot;%1&quot; is there already. Do you want to replace it?</source>
        <translation>「%1」はすでにあります。置き換えますか？</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>取り込む…</translation>
    </message>
    <message>
        <source>Open a list…</source>
        <translation>リストを開く…</translation>
    </message>
    <message>
        <source>Fetch events…</source>
        <translation>地震を取得…</translation>
    </message>
    <message>
        <source>Back ten records</source>
        <translation>10 件戻る</translation>
    </message>
    <message>
        <source>Back one record</source>
        <translation>1 件戻る</translation>
    </message>
    <message>
        <source>On one record</source>
        <translation>1 件進む</translation>
    </message>
    <message>
        <source>On ten records</source>
        <translation>10 件進む</translation>
    </message>
    <message>
        <source>Lists and catalogues (*.txt *.csv *.dat *.tsv *.json *.geojson *.xml *.qml);;All files (*)</source>
        <translation>リストとカタログ (*.txt *.csv *.dat *.tsv *.json *.geojson *.xml *.qml);;すべてのファイル (*)</translation>
    </message>
    <message>
        <source>Figure…</source>
        <translation>図版…</translation>
    </message>
</context>
<context>
    <name>FramePattern</name>
    <message>
        <source>The frames&apos; name &quot;%1&quot; %2</source>
        <translation>コマの名前「%1」は%2</translation>
    </message>
    <message>
        <source>may hold one number, as %d, %4d or %04d, and any other % written %%.</source>
        <translation>番号を %d、%4d、%04d のように 1 つだけ含められます。ほかの % は %% と書いてください。</translation>
    </message>
    <message>
        <source>must end in .png, .gif or .bmp.</source>
        <translation>末尾を .png、.gif、.bmp のいずれかにしてください。</translation>
    </message>
    <message>
        <source>needs one number, as in frames/eq-%04d.png, or must end in .gif for one animated picture.</source>
        <translation>frames/eq-%04d.png のように番号を 1 つ含めるか、1 枚のアニメーションにするなら末尾を .gif にしてください。</translation>
    </message>
</context>
<context>
    <name>ImportDialog</name>
    <message>
        <source>Import a catalogue</source>
        <translation>カタログの取り込み</translation>
    </message>
    <message numerus="yes">
        <source>%1, %n event(s)</source>
        <translation>
            <numerusform>%1、%n 件</numerusform>
        </translation>
    </message>
    <message>
        <source>Found:</source>
        <translation>判定結果：</translation>
    </message>
    <message>
        <source>from</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>before</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>期間：</translation>
    </message>
    <message>
        <source>Times in:</source>
        <translation>時刻の基準：</translation>
    </message>
    <message>
        <source>The source does not state the zone of its times: they are written as they stand.</source>
        <translation>元データに時刻のタイムゾーンの記載がないため、時刻はそのまま書き出します。</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>取り込む</translation>
    </message>
    <message numerus="yes">
        <source>%n event(s) of %1 pass the filters.</source>
        <translation>
            <numerusform>%1 件のうち %n 件が絞り込み条件に合います。</numerusform>
        </translation>
    </message>
    <message>
        <source>The table takes the first %1 (the oldest).</source>
        <translation>表には古いものから %1 件が入ります。</translation>
    </message>
    <message>
        <source>metres, as QuakeML asks</source>
        <translation>メートル（QuakeML の定めどおり）</translation>
    </message>
    <message>
        <source>kilometres, as some services wrote them</source>
        <translation>キロメートル（一部のサービスがかつて書いていた単位）</translation>
    </message>
    <message>
        <source>Some services once wrote depths in kilometres where QuakeML asks for metres: read such a file in kilometres.</source>
        <translation>QuakeML ではメートルで書くはずの深さを、かつてキロメートルで書いていたサービスがあります。そのようなファイルはキロメートルとして読み込んでください。</translation>
    </message>
    <message>
        <source>Depths in:</source>
        <translation>深さの単位：</translation>
    </message>
    <message>
        <source>Reading the depths again…</source>
        <translation>深さを読み込み直しています…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>ImportFlow</name>
    <message>
        <source>Reading %1…</source>
        <translation>%1を読み込み中…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>No event passes the filters: nothing was loaded.</source>
        <translation>絞り込み条件に合う地震がないため、何も読み込みませんでした。</translation>
    </message>
    <message>
        <source>The paste looks like %1: import it to read its events as they are meant.</source>
        <translation>貼り付けた内容は%1のようです。取り込むと、地震を正しく読み込めます。</translation>
    </message>
    <message>
        <source>The paste</source>
        <translation>貼り付けた内容</translation>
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
        <translation>リスト%1は 100 MB を超えており、震源リストとしては大きすぎます。</translation>
    </message>
    <message>
        <source>The list %1 is not text (neither UTF-8 nor Shift_JIS).</source>
        <translation>リスト%1はテキストではありません（UTF-8 でも Shift_JIS でもありません）。</translation>
    </message>
    <message>
        <source>The list %1 could not be read: %2</source>
        <translation>リスト%1を読み込めませんでした：%2</translation>
    </message>
    <message>
        <source>The file %1 is larger than %2 MB, too large to be read.</source>
        <translation>ファイル%1は %2 MB を超えており、大きすぎて読み込めません。</translation>
    </message>
    <message>
        <source>The list %1 is %2, not a regular file: it was not opened.</source>
        <translation>リスト%1は%2で、通常のファイルではないため開きませんでした。</translation>
    </message>
    <message>
        <source>The list %1 is not UTF-8: it was read as %2.</source>
        <translation>リスト%1は UTF-8 ではないため、%2 として読み込みました。</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <comment>a file&apos;s name, quoted</comment>
        <translation>「%1」</translation>
    </message>
</context>
<context>
    <name>LoadNotices</name>
    <message numerus="yes">
        <source>The list holds more than %1 records: the first %1 were loaded and the %n record(s) after them were left out.</source>
        <translation>
            <numerusform>リストは %1 件を超えています。最初の %1 件を読み込み、その後の %n 件は読み込みませんでした。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>That is the last %n pasted line(s).</source>
        <translation>
            <numerusform>貼り付けた最後の %n 行にあたります。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Line %1 of the list holds %n field(s), not 12, so every record after it is shifted: its fields went into the wrong places.</source>
        <translation>
            <numerusform>リストの %1 行目は項目が 12 ではなく %n 個あるため、それ以降の記録はずれています（項目が正しい位置に入っていません）。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n line(s) of the list hold(s) other than 12 fields.</source>
        <translation>
            <numerusform>項目数が 12 でない行は %n 行あります。</numerusform>
        </translation>
    </message>
    <message>
        <source>The list gives %1 fields, which is not a multiple of 12: a field is missing or one too many, so the records after it are shifted and the last record is incomplete.</source>
        <translation>リストの項目数は %1 で、12 の倍数ではありません。項目の欠けか余りがあるため、それ以降の記録はずれており、最後の記録は不完全です。</translation>
    </message>
    <message numerus="yes">
        <source>Record %1 holds a field of more than %2 characters, longer than any list or catalogue gives: %n such field(s) were cut there.</source>
        <translation>
            <numerusform>%1 件目の記録に %2 文字を超える項目があります。リストやカタログにはない長さのため、そのような %n 項目をそこで切りました。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PictureFile</name>
    <message>
        <source>The picture &quot;%1&quot; was not saved: its name must end in .png, .gif or .bmp.</source>
        <translation>図「%1」は保存しませんでした。名前の末尾は .png、.gif、.bmp のいずれかにしてください。</translation>
    </message>
    <message>
        <source>The picture &quot;%1&quot; could not be saved: %2</source>
        <translation>図「%1」を保存できませんでした：%2</translation>
    </message>
    <message>
        <source>the picture has more than 256 colours</source>
        <translation>図の色が 256 色を超えています</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>メモリが足りません</translation>
    </message>
</context>
<context>
    <name>Renderer</name>
    <message>
        <source>Nothing to load: the list &quot;%1&quot; holds no record.</source>
        <translation>読み込むものがありません：リスト「%1」に記録がありません。</translation>
    </message>
    <message>
        <source>The list holds records 1 to %1: there is no record %2.</source>
        <translation>リストの記録は 1〜%1 件目です。%2 件目はありません。</translation>
    </message>
    <message>
        <source>The picture &quot;%1&quot; could not be saved: %2</source>
        <translation>図「%1」を保存できませんでした：%2</translation>
    </message>
    <message numerus="yes">
        <source>Off map %1: %2 of the %n record(s) drawn. The picture was written all the same.</source>
        <translation>
            <numerusform>地図 %1 の外：描いた %n 件の記録のうち %2 件。図はそのまま書き出しました。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) numbered above %1 are left from an earlier run in &quot;%2&quot;: they are not frames of this one.</source>
        <translation>
            <numerusform>%1 より大きい番号のファイルが %n 個、前の実行から「%2」に残っています。今回のフレームではありません。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>UserFile</name>
    <message>
        <source>it is %1, not a regular file, and is left as it is</source>
        <translation>%1で、通常のファイルではないため、そのままにしました</translation>
    </message>
    <message>
        <source>a symbolic link</source>
        <translation>シンボリックリンク</translation>
    </message>
    <message>
        <source>a named pipe</source>
        <translation>名前付きパイプ</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>ソケット</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>デバイス</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>フォルダ</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>特殊なファイル</translation>
    </message>
    <message>
        <source>it leads through the symbolic link &quot;%1&quot;, which another user made in a folder that everyone may write to: such a link is not followed; remove it or choose another name</source>
        <translation>誰でも書き込めるフォルダに別のユーザーが作ったシンボリックリンク「%1」を通るため、リンクをたどりませんでした。リンクを削除するか、別の名前を選んでください</translation>
    </message>
    <message>
        <source>permission denied: it is read-only for you (mode %1) and is left as it is; make it writable or choose another name</source>
        <translation>書き込みが許可されていません：このユーザーには読み取り専用（モード %1）のため、そのままにしました。書き込めるようにするか、別の名前を選んでください</translation>
    </message>
</context>
<context>
    <name>FigureDecorations</name>
    <message>
        <source>%1°E</source>
        <translation>東経%1°</translation>
    </message>
    <message>
        <source>%1°W</source>
        <translation>西経%1°</translation>
    </message>
    <message>
        <source>%1°N</source>
        <translation>北緯%1°</translation>
    </message>
    <message>
        <source>%1°S</source>
        <translation>南緯%1°</translation>
    </message>
    <message>
        <source>%1 km</source>
        <translation>%1 km</translation>
    </message>
    <message>
        <source>%1 km deep</source>
        <translation>深さ %1 km</translation>
    </message>
    <message>
        <source>Shorelines and borders: GSHHG (LGPL-3).</source>
        <translation>海岸線・国境: GSHHG (LGPL-3)。</translation>
    </message>
    <message>
        <source>Prefectures: 出典：地球地図日本（国土地理院）</source>
        <translation>都道府県界: 出典：地球地図日本（国土地理院）</translation>
    </message>
    <message>
        <source>Depth (km)</source>
        <translation>深さ (km)</translation>
    </message>
    <message>
        <source>Time (%1)</source>
        <translation>発生時刻 (%1)</translation>
    </message>
    <message>
        <source>Magnitude</source>
        <translation>マグニチュード</translation>
    </message>
    <message>
        <source>M%1</source>
        <translation>M%1</translation>
    </message>
    <message>
        <source>N</source>
        <comment>north</comment>
        <translation>N</translation>
    </message>
    <message numerus="yes">
        <source>%n label(s) left out so as not to overprint</source>
        <translation>
            <numerusform>重なるため %n 件のラベルを省きました</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln event(s)</source>
        <translation>
            <numerusform>%Ln 件</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 – %2</source>
        <translation>%1 – %2</translation>
    </message>
    <message>
        <source>%1 %2, %3</source>
        <comment>time span, zone, count</comment>
        <translation>%1 %2、%3</translation>
    </message>
</context>
<context>
    <name>FigurePainter</name>
    <message>
        <source>Shorelines and borders: GSHHG (LGPL-3). Prefectures: Source: Global Map Japan, GSI / 出典：地球地図日本（国土地理院）</source>
        <translation>海岸線・国境: GSHHG (LGPL-3)。都道府県界: 出典：地球地図日本（国土地理院）</translation>
    </message>
</context>
<context>
    <name>FigureSymbols</name>
    <message>
        <source>time not known</source>
        <translation>時刻不明</translation>
    </message>
    <message>
        <source>depth not known</source>
        <translation>深さ不明</translation>
    </message>
    <message>
        <source>M%1 %2km</source>
        <translation>M%1 深さ%2km</translation>
    </message>
    <message>
        <source>M%1</source>
        <translation>M%1</translation>
    </message>
    <message>
        <source>%1km</source>
        <translation>深さ%1km</translation>
    </message>
</context>
</TS>
