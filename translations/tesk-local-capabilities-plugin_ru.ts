<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>CapabilitiesElementData</name>
    <message>
        <source>&quot;%1&quot; must be a &quot;0x...&quot; string or a non-negative whole number</source>
        <translation>«%1» должно быть строкой «0x...» или неотрицательным целым числом</translation>
    </message>
    <message>
        <source>&quot;valid&quot; must be true or false</source>
        <translation>«valid» должно быть true или false</translation>
    </message>
</context>
<context>
    <name>CapabilitiesElementWidget</name>
    <message>
        <source>Personal capabilities</source>
        <translation>Персональные привилегии</translation>
    </message>
    <message>
        <source>Without personal capabilities the user has no entry in the capability database</source>
        <translation>Без персональных привилегий у пользователя нет записи в базе привилегий</translation>
    </message>
    <message>
        <source>Linux capabilities</source>
        <translation>Привилегии Linux</translation>
    </message>
    <message>
        <source>Velcor capabilities</source>
        <translation>Привилегии Velcor</translation>
    </message>
    <message>
        <source>Linux capability %1</source>
        <translation>Привилегия Linux %1</translation>
    </message>
    <message>
        <source>Velcor capability %1</source>
        <translation>Привилегия Velcor %1</translation>
    </message>
    <message>
        <source>Capability</source>
        <translation>Привилегия</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>Not known to this system</source>
        <translation>Неизвестна этой системе</translation>
    </message>
    <message>
        <source>the page takes CapabilitiesElementData, not %1</source>
        <translation>страница принимает CapabilitiesElementData, а не %1</translation>
    </message>
    <message>
        <source>the data names the user &quot;%1&quot;, the page shows &quot;%2&quot;</source>
        <translation>данные относятся к пользователю «%1», а страница показывает «%2»</translation>
    </message>
    <message>
        <source>capabilities cannot be set without personal capabilities</source>
        <translation>привилегии нельзя задать без персональных привилегий</translation>
    </message>
    <message>
        <source>the Linux capability %1 is not known to this system</source>
        <translation>привилегия Linux %1 неизвестна этой системе</translation>
    </message>
    <message>
        <source>the velcor capability %1 is not known to this system</source>
        <translation>привилегия Velcor %1 неизвестна этой системе</translation>
    </message>
    <message>
        <source>Change the owner and group of any file</source>
        <translation>Изменять владельца и группу любого файла</translation>
    </message>
    <message>
        <source>Bypass file read, write and execute permission checks</source>
        <translation>Обходить проверки прав на чтение, запись и выполнение файлов</translation>
    </message>
    <message>
        <source>Bypass file read and directory search permission checks</source>
        <translation>Обходить проверки прав на чтение файлов и просмотр каталогов</translation>
    </message>
    <message>
        <source>Bypass the checks that require being the owner of a file</source>
        <translation>Обходить проверки, требующие быть владельцем файла</translation>
    </message>
    <message>
        <source>Keep the set-user-ID and set-group-ID bits of changed files</source>
        <translation>Сохранять биты set-user-ID и set-group-ID у изменённых файлов</translation>
    </message>
    <message>
        <source>Send signals to any process</source>
        <translation>Посылать сигналы любому процессу</translation>
    </message>
    <message>
        <source>Change the group IDs of processes</source>
        <translation>Изменять идентификаторы групп процессов</translation>
    </message>
    <message>
        <source>Change the user IDs of processes</source>
        <translation>Изменять идентификаторы пользователей процессов</translation>
    </message>
    <message>
        <source>Change the capabilities of processes</source>
        <translation>Изменять привилегии процессов</translation>
    </message>
    <message>
        <source>Set the immutable and append-only attributes of files</source>
        <translation>Устанавливать атрибуты файлов «неизменяемый» и «только добавление»</translation>
    </message>
    <message>
        <source>Bind to network ports below 1024</source>
        <translation>Занимать сетевые порты ниже 1024</translation>
    </message>
    <message>
        <source>Broadcast and listen to multicast</source>
        <translation>Выполнять широковещательную рассылку и принимать групповую</translation>
    </message>
    <message>
        <source>Administer network interfaces, routing and firewalls</source>
        <translation>Администрировать сетевые интерфейсы, маршрутизацию и межсетевые экраны</translation>
    </message>
    <message>
        <source>Use raw and packet sockets</source>
        <translation>Использовать сырые и пакетные сокеты</translation>
    </message>
    <message>
        <source>Lock memory</source>
        <translation>Блокировать память</translation>
    </message>
    <message>
        <source>Bypass the permission checks of System V IPC objects</source>
        <translation>Обходить проверки прав объектов IPC System V</translation>
    </message>
    <message>
        <source>Load and unload kernel modules</source>
        <translation>Загружать и выгружать модули ядра</translation>
    </message>
    <message>
        <source>Access ports and devices directly</source>
        <translation>Обращаться к портам и устройствам напрямую</translation>
    </message>
    <message>
        <source>Change the root directory</source>
        <translation>Менять корневой каталог</translation>
    </message>
    <message>
        <source>Trace and inspect any process</source>
        <translation>Трассировать и исследовать любой процесс</translation>
    </message>
    <message>
        <source>Switch process accounting on and off</source>
        <translation>Включать и выключать учёт процессов</translation>
    </message>
    <message>
        <source>Perform a wide range of system administration operations</source>
        <translation>Выполнять широкий круг операций администрирования системы</translation>
    </message>
    <message>
        <source>Reboot the system and load a new kernel</source>
        <translation>Перезагружать систему и загружать новое ядро</translation>
    </message>
    <message>
        <source>Raise process priorities and change scheduling</source>
        <translation>Повышать приоритеты процессов и менять планирование</translation>
    </message>
    <message>
        <source>Override resource limits</source>
        <translation>Превышать ограничения ресурсов</translation>
    </message>
    <message>
        <source>Set the system clock</source>
        <translation>Устанавливать системные часы</translation>
    </message>
    <message>
        <source>Configure terminals</source>
        <translation>Настраивать терминалы</translation>
    </message>
    <message>
        <source>Create device files</source>
        <translation>Создавать файлы устройств</translation>
    </message>
    <message>
        <source>Take leases on any file</source>
        <translation>Брать аренду на любой файл</translation>
    </message>
    <message>
        <source>Write records to the kernel audit log</source>
        <translation>Записывать события в журнал аудита ядра</translation>
    </message>
    <message>
        <source>Configure kernel auditing</source>
        <translation>Настраивать аудит ядра</translation>
    </message>
    <message>
        <source>Set the capabilities of files</source>
        <translation>Устанавливать привилегии файлов</translation>
    </message>
    <message>
        <source>Override mandatory access control</source>
        <translation>Обходить мандатное управление доступом</translation>
    </message>
    <message>
        <source>Change the configuration of mandatory access control</source>
        <translation>Изменять настройку мандатного управления доступом</translation>
    </message>
    <message>
        <source>Use the privileged operations of the kernel log</source>
        <translation>Выполнять привилегированные операции с журналом ядра</translation>
    </message>
    <message>
        <source>Set alarms that wake the system</source>
        <translation>Устанавливать будильники, пробуждающие систему</translation>
    </message>
    <message>
        <source>Keep the system from suspending</source>
        <translation>Не давать системе уйти в ждущий режим</translation>
    </message>
    <message>
        <source>Read the kernel audit log</source>
        <translation>Читать журнал аудита ядра</translation>
    </message>
    <message>
        <source>Use performance monitoring</source>
        <translation>Использовать мониторинг производительности</translation>
    </message>
    <message>
        <source>Use the privileged BPF operations</source>
        <translation>Выполнять привилегированные операции BPF</translation>
    </message>
    <message>
        <source>Checkpoint and restore processes</source>
        <translation>Сохранять и восстанавливать состояние процессов</translation>
    </message>
    <message>
        <source>Change the mandatory labels of files and processes</source>
        <translation>Изменять мандатные метки файлов и процессов</translation>
    </message>
    <message>
        <source>Read objects whatever their mandatory label</source>
        <translation>Читать объекты независимо от их мандатной метки</translation>
    </message>
    <message>
        <source>Write objects whatever their mandatory label</source>
        <translation>Записывать объекты независимо от их мандатной метки</translation>
    </message>
    <message>
        <source>Change the integrity levels of files and processes</source>
        <translation>Изменять уровни целостности файлов и процессов</translation>
    </message>
    <message>
        <source>Bypass the integrity checks</source>
        <translation>Обходить проверки целостности</translation>
    </message>
    <message>
        <source>Choose the label of a session within the user&apos;s range</source>
        <translation>Выбирать метку сеанса в пределах диапазона пользователя</translation>
    </message>
    <message>
        <source>Change the audit settings</source>
        <translation>Изменять настройки аудита</translation>
    </message>
    <message>
        <source>Read the audit log</source>
        <translation>Читать журнал аудита</translation>
    </message>
    <message>
        <source>Change the capabilities of users</source>
        <translation>Изменять привилегии пользователей</translation>
    </message>
    <message>
        <source>Change the device access records and rules</source>
        <translation>Изменять записи и правила доступа к устройствам</translation>
    </message>
    <message>
        <source>Change the guaranteed deletion and swap wiping settings</source>
        <translation>Изменять настройки гарантированного удаления и очистки подкачки</translation>
    </message>
    <message>
        <source>Change the local login policy</source>
        <translation>Изменять политику локального входа</translation>
    </message>
</context>
<context>
    <name>CapabilitiesUsersElement</name>
    <message>
        <source>Capabilities</source>
        <translation>Привилегии</translation>
    </message>
</context>
<context>
    <name>LocalCapabilitiesModule</name>
    <message>
        <source>Support user capabilities</source>
        <translation>Поддержка привилегий пользователей</translation>
    </message>
</context>
<context>
    <name>LocalCapabilitiesPlugin</name>
    <message>
        <source>LocalCapabilitiesPlugin</source>
        <translation>Локальный модуль привилегий</translation>
    </message>
    <message>
        <source>Support user capabilities</source>
        <translation>Поддержка привилегий пользователей</translation>
    </message>
</context>
<context>
    <name>LocalCapabilitiesUserElement</name>
    <message>
        <source>User with personal capabilities: %1</source>
        <translation>Пользователь с персональными привилегиями: %1</translation>
    </message>
</context>
<context>
    <name>LocalCapabilitiesUsersElement</name>
    <message>
        <source>Capabilities</source>
        <translation>Привилегии</translation>
    </message>
    <message>
        <source>Users with personal capabilities</source>
        <translation>Пользователи с персональными привилегиями</translation>
    </message>
</context>
<context>
    <name>LocalUserCapabilitiesElement</name>
    <message>
        <source>Capabilities</source>
        <translation>Привилегии</translation>
    </message>
    <message>
        <source>Capabilities local user: %1</source>
        <translation>Привилегии локального пользователя: %1</translation>
    </message>
</context>
<context>
    <name>LocalUserCapabilitiesModule</name>
    <message>
        <source>Support user capabilities</source>
        <translation>Поддержка привилегий пользователей</translation>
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
        <source>opencapdb_r() == 0
%1</source>
        <translation>opencapdb_r() == 0
%1</translation>
    </message>
    <message>
        <source>setcapent_r() &lt; 0
%1</source>
        <translation>setcapent_r() &lt; 0
%1</translation>
    </message>
    <message>
        <source>rmcapnam_r() != 0
%1</source>
        <translation>rmcapnam_r() != 0
%1</translation>
    </message>
    <message>
        <source>Remove user capabilities</source>
        <translation>Удаление привилегий пользователя</translation>
    </message>
    <message>
        <source>Read user capabilities</source>
        <translation>Чтение привилегий пользователя</translation>
    </message>
    <message>
        <source>Read user list with capabilities</source>
        <translation>Чтение списка пользователей с привилегиями</translation>
    </message>
    <message>
        <source>Update user capabilities</source>
        <translation>Изменение привилегий пользователя</translation>
    </message>
    <message>
        <source>putcapent_r() != 0
%1</source>
        <translation>putcapent_r() != 0
%1</translation>
    </message>
    <message>
        <source>Process: &quot;%1 %2&quot;. Error: %3.
&quot;Not started&quot;</source>
        <translation>Процесс: «%1 %2». Ошибка: %3.
«Не запущен»</translation>
    </message>
    <message>
        <source>Process: &quot;%1 %2&quot;. Error: %3.
&quot;Not finished&quot;</source>
        <translation>Процесс: «%1 %2». Ошибка: %3.
«Не завершён»</translation>
    </message>
    <message>
        <source>Process: &quot;%1 %2&quot;. Exit code: %3.
&quot;%4&quot;</source>
        <translation>Процесс: «%1 %2». Код завершения: %3.
«%4»</translation>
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
        <translation>неопределённая цель</translation>
    </message>
    <message>
        <source>Failed to add audit record</source>
        <translation>Не удалось добавить запись аудита</translation>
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
        <source>Skipped %1 capability entry(s) without a user name</source>
        <translation>Пропущено записей возможностей без имени пользователя: %1</translation>
    </message>
</context>
</TS>
