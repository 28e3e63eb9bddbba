# Lets groff break a line between two Japanese characters, which it cannot tell on its own: a
# zero-width break point (\:) after each one, except before the marks a line never starts with.
use utf8;
my $cjk = qr/[\p{Han}\p{Hiragana}\p{Katakana}ー、。（）「」・]/;
s/($cjk)(?=$cjk)(?![、。）」ー])/$1\\:/g;
