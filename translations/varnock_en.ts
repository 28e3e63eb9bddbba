<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>CompanionTools</name>
    <message>
        <source>ツールがファイルではなくなりました</source>
        <translation>The tool is no longer a file</translation>
    </message>
</context>
<context>
    <name>FolderDateTexts</name>
    <message>
        <source>記録なし</source>
        <translation>not recorded</translation>
    </message>
</context>
<context>
    <name>FolderListModel</name>
    <message>
        <source>[use] Group&#x3000;A</source>
        <translation>[use] Group A</translation>
    </message>
    <message>
        <source>[use] Group&#x3000;B</source>
        <translation>[use] Group B</translation>
    </message>
    <message>
        <source>更新日</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>作成日</source>
        <translation>Created</translation>
    </message>
</context>
<context>
    <name>FolderLists</name>
    <message>
        <source>フォルダの選択</source>
        <translation>Select a folder</translation>
    </message>
    <message>
        <source>Thread実行中のため追加できません。先に「中止」を押してください。</source>
        <translation>Cannot add while a thread runs. Press “Stop” first.</translation>
    </message>
    <message>
        <source>ごみ箱のフォルダは検索しないため追加できません: %1</source>
        <translation>A trash folder is never searched, so it cannot be added: %1</translation>
    </message>
</context>
<context>
    <name>ListContextMenu</name>
    <message>
        <source>フォルダがありません</source>
        <translation>No such folder</translation>
    </message>
    <message>
        <source>フォルダ</source>
        <translation>Add folder</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>全削除</source>
        <translation>Remove all</translation>
    </message>
    <message>
        <source>Ｂに移動</source>
        <translation>Move to B</translation>
    </message>
    <message>
        <source>Ａに移動</source>
        <translation>Move to A</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>親開く</source>
        <translation>Open parent</translation>
    </message>
    <message>
        <source>作成日最古</source>
        <translation>Created = oldest file</translation>
    </message>
    <message>
        <source>更新日最新</source>
        <translation>Modified = newest file</translation>
    </message>
    <message>
        <source>空サブフォルダ削除</source>
        <translation>Delete empty subfolders</translation>
    </message>
    <message>
        <source>コンテキストメニュー</source>
        <translation>Context menu</translation>
    </message>
    <message>
        <source>Zumbrel開く</source>
        <translation>Open in Zumbrel</translation>
    </message>
    <message>
        <source>全Zumbrel開く</source>
        <translation>Open all in Zumbrel</translation>
    </message>
    <message>
        <source>Pexilo開く</source>
        <translation>Open in Pexilo</translation>
    </message>
    <message>
        <source>全Pexilo開く</source>
        <translation>Open all in Pexilo</translation>
    </message>
    <message>
        <source>Torvane開く</source>
        <translation>Open in Torvane</translation>
    </message>
    <message>
        <source>Mislow開く</source>
        <translation>Open in Mislow</translation>
    </message>
    <message>
        <source>Quadrel開く</source>
        <translation>Open in Quadrel</translation>
    </message>
    <message>
        <source>%1で開く</source>
        <translation>Open with %1</translation>
    </message>
    <message>
        <source>パスをコピー</source>
        <translation>Copy path</translation>
    </message>
    <message>
        <source>開けません: %1 (%2)</source>
        <translation>Cannot open: %1 (%2)</translation>
    </message>
    <message>
        <source>起動できません: %1 (%2)</source>
        <translation>Cannot start: %1 (%2)</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>ポップアップ(&amp;P)</source>
        <translation>&amp;Pop-up</translation>
    </message>
    <message>
        <source>Thread実行中です</source>
        <translation>Thread running</translation>
    </message>
    <message>
        <source>先に「中止」を押してください。</source>
        <translation>Press “Stop” first.</translation>
    </message>
    <message>
        <source>開始できません: どのパスも「何もしない」です。</source>
        <translation>Cannot start: every pass is set to “Do nothing”.</translation>
    </message>
    <message>
        <source>Threadを開始できません</source>
        <translation>Cannot start the thread</translation>
    </message>
    <message>
        <source>バージョン情報</source>
        <translation>About</translation>
    </message>
    <message>
        <source>結果一覧(&amp;R)</source>
        <translation>&amp;Results</translation>
    </message>
</context>
<context>
    <name>MatchViewer</name>
    <message>
        <source>画像表示</source>
        <translation>Picture view</translation>
    </message>
</context>
<context>
    <name>PassProgressBar</name>
    <message>
        <source>ロード=%1</source>
        <translation>Loaded=%1</translation>
    </message>
    <message>
        <source>同サイズ=%1/%2</source>
        <translation>Same size=%1/%2</translation>
    </message>
</context>
<context>
    <name>ResultsWindow</name>
    <message>
        <source>結果一覧</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>移動したもの</source>
        <translation>Moved</translation>
    </message>
    <message>
        <source>一致したファイル（残す）</source>
        <translation>Matched file (kept)</translation>
    </message>
    <message>
        <source>大きさ</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>結果</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>空サブフォルダ削除</source>
        <translation>Delete empty subfolders</translation>
    </message>
    <message>
        <source>元に戻す</source>
        <translation>Put back</translation>
    </message>
    <message>
        <source>全部元に戻す</source>
        <translation>Put all back</translation>
    </message>
    <message>
        <source>この通り実行</source>
        <translation>Carry out</translation>
    </message>
    <message>
        <source>移動予定</source>
        <translation>Would move</translation>
    </message>
    <message>
        <source>移動した</source>
        <translation>Moved as previewed</translation>
    </message>
    <message>
        <source>予定と違う: 別のファイルを残して移動した</source>
        <translation>Not as previewed: moved, keeping another file</translation>
    </message>
    <message>
        <source>予定と違う: 移動しなかった</source>
        <translation>Not as previewed: not moved</translation>
    </message>
    <message>
        <source>予定外: %1</source>
        <translation>Not in the preview: %1</translation>
    </message>
    <message>
        <source>残すファイルごとに表示(&amp;G)</source>
        <translation>&amp;Group by the file that stays</translation>
    </message>
    <message>
        <source>残す: %1（%2件）</source>
        <translation>Stays: %1 (%2)</translation>
    </message>
    <message>
        <source>移動</source>
        <translation>Moved to the trash</translation>
    </message>
    <message>
        <source>拒否</source>
        <translation>Refused</translation>
    </message>
    <message>
        <source>元に戻した</source>
        <translation>Put back</translation>
    </message>
    <message>
        <source>戻せない: ゴミ箱にありません</source>
        <translation>Not put back: not in the trash</translation>
    </message>
    <message>
        <source>戻せない: 元の場所に別のものがあります</source>
        <translation>Not put back: something else is at its place</translation>
    </message>
    <message>
        <source>戻せない</source>
        <translation>Not put back</translation>
    </message>
    <message>
        <source>元に戻した=%1 戻せなかった=%2</source>
        <translation>Put back=%1 Not put back=%2</translation>
    </message>
    <message>
        <source>段階</source>
        <translation>Pass</translation>
    </message>
</context>
</TS>
