// Beat overlay quads: two sets of coordinates into one texture.
in vec4 POSITION;
in vec2 TEXCOORD0;
in vec2 TEXCOORD1;

out vec2 v_uv0;
out vec2 v_uv1;

void main()
{
    gl_Position = POSITION;
    v_uv0 = TEXCOORD0;
    v_uv1 = TEXCOORD1;
}
