<?xml version='1.0' encoding='utf-8'?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>LocalMacCategoriesElement</name>
    <message>
        <source>MAC categories</source>
        <translation>Категории МРД</translation>
    </message>
</context>
<context>
    <name>LocalMacCategoryElement</name>
    <message>
        <source>The element could be used in mandatory access control!
Do you really want to remove this element?</source>
        <translation>Элемент может использоваться в мандатном управлении доступом!
Вы действительно хотите удалить этот элемент?</translation>
    </message>
    <message>
        <source>MAC category: %1:%2</source>
        <translation>Категория МРД: %1:%2</translation>
    </message>
</context>
<context>
    <name>LocalMacElement</name>
    <message>
        <source>MAIC</source>
        <translation>МРД и МКЦ</translation>
    </message>
    <message>
        <source>Mandatory access &amp; integrity control</source>
        <translation>Мандатное управление доступом и контроль целостности</translation>
    </message>
</context>
<context>
    <name>LocalMacILevelElement</name>
    <message>
        <source>MIC integrity level: %1:%2</source>
        <translation>Уровень целостности: %1:%2</translation>
    </message>
</context>
<context>
    <name>LocalMacILevelsElement</name>
    <message>
        <source>MIC integrity levels</source>
        <translation>Уровни целостности</translation>
    </message>
</context>
<context>
    <name>LocalMacLevelElement</name>
    <message>
        <source>The element could be used in mandatory access control!
Do you really want to remove this element?</source>
        <translation>Элемент может использоваться в мандатном управлении доступом!
Вы действительно хотите удалить этот элемент?</translation>
    </message>
    <message>
        <source>MAC level: %1:%2</source>
        <translation>Уровень МРД: %1:%2</translation>
    </message>
</context>
<context>
    <name>LocalMacLevelsElement</name>
    <message>
        <source>MAC levels</source>
        <translation>Уровни МРД</translation>
    </message>
</context>
<context>
    <name>LocalMacModule</name>
    <message>
        <source>Support MAC attributes</source>
        <translation>Поддержка мандатных атрибутов</translation>
    </message>
    <message>
        <source>Categories</source>
        <translation>Категории</translation>
    </message>
    <message>
        <source>MAC Levels</source>
        <translation>Уровни МРД</translation>
    </message>
    <message>
        <source>ILevels</source>
        <translation>Уровни целостности</translation>
    </message>
</context>
<context>
    <name>LocalMacPlugin</name>
    <message>
        <source>LocalMACPlugin</source>
        <translation>Локальный модуль МРД и МКЦ</translation>
    </message>
    <message>
        <source>Support MAC attributes</source>
        <translation>Поддержка мандатных атрибутов</translation>
    </message>
</context>
<context>
    <name>LocalUserMacElement</name>
    <message>
        <source>MAIC</source>
        <translation>МРД и МКЦ</translation>
    </message>
    <message>
        <source>MAC label user: %1</source>
        <translation>Мандатная метка пользователя: %1</translation>
    </message>
</context>
<context>
    <name>LocalUserMacElementWidget</name>
    <message>
        <source>Not confirmed: no other administrator would keep the highest integrity level.</source>
        <translation>Не подтверждено: ни у одного другого администратора не останется высшего уровня целостности.</translation>
    </message>
</context>
<context>
    <name>LocalUserMacModule</name>
    <message>
        <source>Support user MAC attributes</source>
        <translation>Поддержка мандатных атрибутов пользователей</translation>
    </message>
</context>
<context>
    <name>Mac::MacKernel</name>
    <message>
        <source>MAC enabling already planned after reboot.</source>
        <translation>Включение МРД уже запланировано после перезагрузки.</translation>
    </message>
    <message>
        <source>MAC disabling already planned after reboot.</source>
        <translation>Выключение МРД уже запланировано после перезагрузки.</translation>
    </message>
</context>
<context>
    <name>MacElement</name>
    <message>
        <source>Mandatory access control</source>
        <translation>Мандатное управление доступом</translation>
    </message>
    <message>
        <source>Mandatory access control settings</source>
        <translation>Настройки мандатного управления доступом</translation>
    </message>
</context>
<context>
    <name>MacElementWidget</name>
    <message>
        <source>Control</source>
        <translation>Управление</translation>
    </message>
    <message>
        <source>Status:  </source>
        <translation>Состояние:  </translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Загрузка...</translation>
    </message>
    <message>
        <source>Mandatory Access Control subsystem</source>
        <translation>Подсистема мандатного управления доступом</translation>
    </message>
    <message>
        <source>Reboot system</source>
        <translation>Перезагрузка системы</translation>
    </message>
    <message>
        <source>To apply settings need reboot system
Reboot now?</source>
        <translation>Для применения настроек нужна перезагрузка системы
Перезагрузить сейчас?</translation>
    </message>
    <message>
        <source>"on" must be true or false.</source>
        <translation>«on» должно быть true или false.</translation>
    </message>
    <message>
        <source>"Services" must be a Mac::ServiceInfoList.</source>
        <translation>«Services» должно быть Mac::ServiceInfoList.</translation>
    </message>
    <message>
        <source>The page lists no service "%1".</source>
        <translation>На странице нет службы «%1».</translation>
    </message>
    <message>
        <source>The mode of "%1" cannot be changed: %2</source>
        <translation>Режим «%1» нельзя изменить: %2</translation>
    </message>
</context>
<context>
    <name>MacLock</name>
    <message>
        <source>Read only: mandatory access control is off. Switch it on on the "Mac" page to change these settings.</source>
        <translation>Только для чтения: мандатное управление доступом выключено. Чтобы изменить эти настройки, включите его на странице "Mac".</translation>
    </message>
    <message>
        <source>Read only: mandatory access control will be switched off at the next boot.</source>
        <translation>Только для чтения: мандатное управление доступом будет выключено при следующей загрузке.</translation>
    </message>
    <message>
        <source>Integrity control is off: integrity levels cannot be changed.</source>
        <translation>Контроль целостности выключен: уровни целостности изменить нельзя.</translation>
    </message>
</context>
<context>
    <name>MacModule</name>
    <message>
        <source>Mandatory access control</source>
        <translation>Мандатное управление доступом</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Cannot read &quot;%1&quot;: %2</source>
        <translation>Не удалось прочитать «%1»: %2</translation>
    </message>
    <message>
        <source>The user &quot;%1&quot; does not exist</source>
        <translation>Пользователь &quot;%1&quot; не существует</translation>
    </message>
    <message>
        <source>The group &quot;%1&quot; does not exist</source>
        <translation>Группа &quot;%1&quot; не существует</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Загрузка...</translation>
    </message>
    <message>
        <source>Subsystem is &lt;b&gt;enabled&lt;/b&gt;</source>
        <translation>Подсистема &lt;b&gt;включена&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Subsystem is &lt;b&gt;disabled&lt;/b&gt;</source>
        <translation>Подсистема &lt;b&gt;выключена&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Subsystem is disabled, but it will be &lt;b&gt;enabled after reboot&lt;/b&gt;</source>
        <translation>Подсистема выключена, но будет &lt;b&gt;включена после перезагрузки&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Subsystem is enabled, but it will be &lt;b&gt;disabled after reboot&lt;/b&gt;</source>
        <translation>Подсистема включена, но будет &lt;b&gt;выключена после перезагрузки&lt;/b&gt;</translation>
    </message>
    <message>
        <source>%1 %2 returned %3:
%4
%5</source>
        <translation>%1 %2 вернул %3:
%4
%5</translation>
    </message>
    <message>
        <source>INACTIVE</source>
        <translation>INACTIVE</translation>
    </message>
    <message>
        <source>ENABLE</source>
        <translation>ENABLE</translation>
    </message>
    <message>
        <source>Read MAC categories</source>
        <translation>Чтение категорий МРД</translation>
    </message>
    <message>
        <source>Unable to read user list</source>
        <translation>Не удалось прочитать список пользователей</translation>
    </message>
    <message>
        <source>opencatdb_r() == 0
%1</source>
        <translation>opencatdb_r() == 0
%1</translation>
    </message>
    <message>
        <source>setcatent_r( catHandler ) &lt; 0
%1</source>
        <translation>setcatent_r( catHandler ) &lt; 0
%1</translation>
    </message>
    <message>
        <source>Create MAC category</source>
        <translation>Создание категории МРД</translation>
    </message>
    <message>
        <source>Category name "%1" already exists</source>
        <translation>Категория с именем "%1" уже существует</translation>
    </message>
    <message>
        <source>Category digit "%1" already exists</source>
        <translation>Категория с номером "%1" уже существует</translation>
    </message>
    <message>
        <source>putcatent_r() != 0
%1</source>
        <translation>putcatent_r() != 0
%1</translation>
    </message>
    <message>
        <source>Remove MAC category</source>
        <translation>Удаление категории МРД</translation>
    </message>
    <message>
        <source>rmcatnam_r() != 0
%1</source>
        <translation>rmcatnam_r() != 0
%1</translation>
    </message>
    <message>
        <source>Read MAC category</source>
        <translation>Чтение категории МРД</translation>
    </message>
    <message>
        <source>Category "%1" not exists</source>
        <translation>Категория "%1" не существует</translation>
    </message>
    <message>
        <source>Update MAC category</source>
        <translation>Изменение категории МРД</translation>
    </message>
    <message>
        <source>Read MIC levels</source>
        <translation>Чтение уровней целостности</translation>
    </message>
    <message>
        <source>Integrity level "%1" not exists</source>
        <translation>Уровень целостности "%1" не существует</translation>
    </message>
    <message>
        <source>Create MAC level</source>
        <translation>Создание уровня МРД</translation>
    </message>
    <message>
        <source>openlevdb_r() == 0
%1</source>
        <translation>openlevdb_r() == 0
%1</translation>
    </message>
    <message>
        <source>setlevent_r( levelHandler ) &lt; 0
%1</source>
        <translation>setlevent_r( levelHandler ) &lt; 0
%1</translation>
    </message>
    <message>
        <source>Level name "%1" already exists</source>
        <translation>Уровень с именем "%1" уже существует</translation>
    </message>
    <message>
        <source>Level value "%1" already exists</source>
        <translation>Уровень со значением "%1" уже существует</translation>
    </message>
    <message>
        <source>putlevent_r() != 0
%1</source>
        <translation>putlevent_r() != 0
%1</translation>
    </message>
    <message>
        <source>Remove MAC level</source>
        <translation>Удаление уровня МРД</translation>
    </message>
    <message>
        <source>rmlevnam_r() != 0
%1</source>
        <translation>rmlevnam_r() != 0
%1</translation>
    </message>
    <message>
        <source>Read MAC level</source>
        <translation>Чтение уровня МРД</translation>
    </message>
    <message>
        <source>Level "%1" not exists</source>
        <translation>Уровень "%1" не существует</translation>
    </message>
    <message>
        <source>Read MAC levels</source>
        <translation>Чтение уровней МРД</translation>
    </message>
    <message>
        <source>Update MAC Level</source>
        <translation>Изменение уровня МРД</translation>
    </message>
    <message>
        <source>Remove user MAC label</source>
        <translation>Удаление мандатной метки пользователя</translation>
    </message>
    <message>
        <source>openmacdb_r() == NULL
%1</source>
        <translation>openmacdb_r() == NULL
%1</translation>
    </message>
    <message>
        <source>rmmacnam_r() != 0
%1</source>
        <translation>rmmacnam_r() != 0
%1</translation>
    </message>
    <message>
        <source>openmicdb_r() == NULL
%1</source>
        <translation>openmicdb_r() == NULL
%1</translation>
    </message>
    <message>
        <source>rmmicnam_r() != 0
%1</source>
        <translation>rmmicnam_r() != 0
%1</translation>
    </message>
    <message>
        <source>Read user MAC label</source>
        <translation>Чтение мандатной метки пользователя</translation>
    </message>
    <message>
        <source>getmacnam_r() == NULL
%1</source>
        <translation>getmacnam_r() == NULL
%1</translation>
    </message>
    <message>
        <source>nopenmicdb_r() == NULL
%1</source>
        <translation>nopenmicdb_r() == NULL
%1</translation>
    </message>
    <message>
        <source>getmicnam_r() == NULL
%1</source>
        <translation>getmicnam_r() == NULL
%1</translation>
    </message>
    <message>
        <source>Update user MAC label</source>
        <translation>Изменение мандатной метки пользователя</translation>
    </message>
    <message>
        <source>putmacent_r() == -1
%1</source>
        <translation>putmacent_r() == -1
%1</translation>
    </message>
    <message>
        <source>putmicent_r() == -1
%1</source>
        <translation>putmicent_r() == -1
%1</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Низкий</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Высокий</translation>
    </message>
    <message>
        <source>Process: "%1 %2". Error: %3.
"Not started"</source>
        <translation>Процесс: "%1 %2". Ошибка: %3.
"Не запущен"</translation>
    </message>
    <message>
        <source>Process: "%1 %2". Error: %3.
"Not finished"</source>
        <translation>Процесс: "%1 %2". Ошибка: %3.
"Не завершён"</translation>
    </message>
    <message>
        <source>Process: "%1 %2". Exit code: %3.
"%4"</source>
        <translation>Процесс: "%1 %2". Код завершения: %3.
"%4"</translation>
    </message>
    <message>
        <source>Internal error: %1</source>
        <translation>Внутренняя ошибка: %1</translation>
    </message>
    <message>
        <source>Internal errror: %1</source>
        <translation>Внутренняя ошибка: %1</translation>
    </message>
    <message>
        <source>undefined target</source>
        <translation>не определён объект</translation>
    </message>
    <message>
        <source>Failed to add audit record</source>
        <translation>Не удалось добавить запись аудита</translation>
    </message>
    <message>
        <source>MAC read</source>
        <translation>Чтение МРД</translation>
    </message>
    <message>
        <source>MAC update</source>
        <translation>Изменение МРД</translation>
    </message>
    <message>
        <source>Can't open file %1!</source>
        <translation>Не удаётся открыть файл %1!</translation>
    </message>
    <message>
        <source>Can't write file %1: %2</source>
        <translation>Не удаётся записать файл %1: %2</translation>
    </message>
    <message>
        <source>flock( &quot;%1&quot; ) != 0
%2</source>
        <translation>flock( &quot;%1&quot; ) != 0
%2</translation>
    </message>
    <message>
        <source>(only the first %1 KiB of the output are shown)</source>
        <translation>(показаны только первые %1 КиБ вывода)</translation>
    </message>
    <message>
        <source>%1 could not be started: %2</source>
        <translation>%1: не удалось запустить: %2</translation>
    </message>
    <message>
        <source>%1 did not finish within %2 seconds and was stopped</source>
        <translation>%1 не завершилась за %2 с и была остановлена</translation>
    </message>
    <message>
        <source>The state of the subsystem is &lt;b&gt;unknown&lt;/b&gt;:&lt;br&gt;%1</source>
        <translation>Состояние подсистемы &lt;b&gt;неизвестно&lt;/b&gt;:&lt;br&gt;%1</translation>
    </message>
</context>
<context>
    <name>ServiceModel</name>
    <message>
        <source>Service</source>
        <translation>Служба</translation>
    </message>
    <message>
        <source>MAC</source>
        <translation>МРД</translation>
    </message>
</context>
</TS>
